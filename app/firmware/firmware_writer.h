// The worker that writes the chosen image to the keyboard: it loads
// CAppData::m_strFirmwarePath, checks the bytes it is about to send, hands
// them to the device library (which posts WM_HWI_PROGRESS 1 to
// FIRMWARE_PROGRESS_FULL to CAppData::m_hWndNotify) and posts WM_HWI_DONE
// with its result. Started with platform::Thread, parameter the address of
// theAppData.
#pragma once

#include "hwi/VellHWI.h"  // FIRMWARE_PROGRESS_FULL
#include "platform/core/types.h"

// The percentage the device library's full progress maps to.
constexpr int FIRMWARE_PERCENT_FULL = 100;
// The percentage written for a progress value; one past full counts as full.
constexpr int FirmwarePercent(WPARAM progress) {
  const WPARAM whole = progress > FIRMWARE_PROGRESS_FULL ? FIRMWARE_PROGRESS_FULL : progress;
  return static_cast<int>(whole) * FIRMWARE_PERCENT_FULL / FIRMWARE_PROGRESS_FULL;
}

// WM_HWI_DONE results.
constexpr int FIRMWARE_RESULT_NO_MEMORY = 0;  // nothing sent
constexpr int FIRMWARE_RESULT_WRITTEN = 1;
constexpr int FIRMWARE_RESULT_FAILED = 2;      // refused image or a failed report
constexpr int FIRMWARE_RESULT_NOT_OPENED = 3;  // missing or unreadable file: nothing sent

class CAppData;

// The result of one download, without posting it.
int WriteFirmware(CAppData& app);
// The thread procedure: WriteFirmware, then the post. Returns 0.
unsigned WriteFirmwareThread(void* param);
