// The keyboard hook as a recording holds it: removed by Remove, and at the
// latest when its owner goes, so no hook outlives the screen that recorded.
#pragma once

#include "hwi/KeyboardHook.h"

class CRecordingHook {
 public:
  CRecordingHook() = default;
  ~CRecordingHook() { Remove(); }
  CRecordingHook(const CRecordingHook&) = delete;
  CRecordingHook& operator=(const CRecordingHook&) = delete;

  void Install(HWND target) {
    InstallHook(target);
    installed_ = true;
  }
  void Remove() {
    if (installed_) UninstallHook();
    installed_ = false;
  }
  bool IsInstalled() const { return installed_; }

 private:
  bool installed_ = false;
};
