// The window start-up shows when its first look finds no keyboard: it says
// that the program looks for the keyboard and asks for it to be plugged in,
// while the looks that follow (RetryDeviceDetection, with their pauses) run
// on a worker. It ends by itself once they have ended, a keyboard found or
// not (IDOK; theAppData.m_nDeviceType holds what they found), and with
// IDCANCEL when the user ends the search: its button, Esc or the close box.
// Enter does nothing. The worker never outlives it: an ended search cuts
// the pause short, and the window's end waits for a look under way.
#pragma once

#include "app/core/skin_dialog.h"
#include "platform/core/clock.h"
#include "platform/core/thread.h"

class CVellDialogKeyboardSearch : public CSkinDialog {
 public:
  CVellDialogKeyboardSearch();
  ~CVellDialogKeyboardSearch() override;

 protected:
  void BuildLayout() override;
  void OnSkinInit() override;
  bool ShowsSelected(const SkinItem&, int) const override { return false; }
  void OnItemClick(int id, int index) override;
  void OnCancel() override;
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  static unsigned Search(void* self);
  void StopWorker();

  platform::StoppablePause m_pause;
  bool m_bStopped = false;  // by the user: an end the worker posted still comes
  HWND m_hWndNotify = nullptr;  // where the worker posts its end
  platform::Thread m_worker;
};
