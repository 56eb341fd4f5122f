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

#include "app/core/device_tables.h"
#include "app/core/skin_dialog.h"
#include "platform/core/thread.h"

// Job numbers.
constexpr int PROGRESS_WRITE_KEY_CONFIGURATION = 1;
constexpr int PROGRESS_WRITE_KEY_TRIGGER = 2;
constexpr int PROGRESS_READ_KEY_DEFINITION = 3;
constexpr int PROGRESS_WRITE_KEY_LIGHT = 4;
constexpr int PROGRESS_READ_PRESS_COUNTER = 5;
constexpr int PROGRESS_READ_KEY_LIGHT = 6;
constexpr int PROGRESS_READ_KEY_TRIGGER = 7;

class CAppData;

// What a worker gets: the application data for the device object and the
// name tables (read only), where to post, the model's key count and whether
// it has per-key colours, and the tables it sends from or reads into. The
// worker notes which parts of the tables its reads brought whole.
struct TransferJob {
  CAppData* app = nullptr;
  HWND notify = nullptr;
  int keyCount = 0;
  bool keyLights = false;
  DeviceTables tables;
  unsigned partsRead = 0;  // DeviceTablePart bits
};

// The worker procedures, one per job; the parameter is a TransferJob. Each
// posts WM_HWI_DONE with wParam 1 when the job succeeded, else 0.
unsigned WriteKeyConfigurationThread(void* param);
unsigned WriteKeyTriggerThread(void* param);
unsigned ReadKeyDefinitionThread(void* param);
unsigned WriteKeyLightThread(void* param);
unsigned ReadPressCounterThread(void* param);
unsigned ReadKeyLightThread(void* param);
unsigned ReadKeyTriggerThread(void* param);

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
