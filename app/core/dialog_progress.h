// The progress dialog: runs one whole-table transfer on a worker thread and
// shows its progress. An opener constructs it on its stack, sets the job and
// runs it modally:
//
//   CVellDialogProgress dlg;
//   dlg.m_nMode = PROGRESS_WRITE_KEY_CONFIGURATION;
//   if (dlg.DoModal() == IDOK) { ... the job succeeded ... }
//
// IDOK only when every device call of the job succeeded, except that ReadAll
// on a model without per-key colours stands on its key read alone. A read's
// results reach theAppData only on IDOK, and each table only when its own
// read brought the model's keys. IDCANCEL for a failed job or a job number
// outside 1..7. While the worker runs the dialog cannot be ended by any key,
// close box or button, and it never outlives its worker.
#pragma once

#include <memory>

#include "app/core/transfer_jobs.h"
#include "app/core/skin_dialog.h"
#include "platform/core/thread.h"

// Full bar width in design pixels for a device type.
int ProgressBarFullWidth(int deviceType);

class CVellDialogProgress : public CSkinDialog {
 public:
  CVellDialogProgress();
  ~CVellDialogProgress() override;

  int m_bBusy = 0;       // 1 while a job runs
  int m_nBarWidth = 0;   // design pixels; only grows
  int m_nMode = 0;       // the job, set by the opener

 protected:
  void BuildLayout() override;
  void OnSkinInit() override;
  bool ShowsSelected(const SkinItem&, int) const override { return false; }
  COLORREF LabelColour(const SkinItem& item) const override;
  UINT LabelFormat(const SkinItem&) const override { return DT_CENTER; }
  void DrawInPicture(platform::Painter& memory) override;
  void OnItemClick(int id, int index) override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnHwiProgress(WPARAM value);
  void OnHwiDone(WPARAM succeeded);

  std::unique_ptr<TransferJob> m_job;
  platform::Thread m_worker;  // after the job: joined before the job goes
};
