// The whole-table transfers of the program's Read, Write and table screens,
// as worker procedures: each runs one job on the device and tells a window
// (when it has one) how it went. The progress dialog runs them on a worker
// thread; the command line runs them in its own thread, without a window.
#pragma once

#include <cstdint>

#include "app/core/device_tables.h"
#include "platform/core/thread.h"
#include "platform/core/types.h"

class CAppData;

// Job numbers.
constexpr int PROGRESS_WRITE_KEY_CONFIGURATION = 1;
constexpr int PROGRESS_WRITE_KEY_TRIGGER = 2;
constexpr int PROGRESS_READ_KEY_DEFINITION = 3;
constexpr int PROGRESS_WRITE_KEY_LIGHT = 4;
constexpr int PROGRESS_READ_PRESS_COUNTER = 5;
constexpr int PROGRESS_READ_KEY_LIGHT = 6;
constexpr int PROGRESS_READ_KEY_TRIGGER = 7;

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
  bool succeeded = false;  // what WM_HWI_DONE tells, kept for a job without a window
};

// The key jobs' pauses between exchanges with the keyboard, made wherever a
// job runs (with a window or without, on a real keyboard or the simulated
// one): a keyboard may still be storing what came before, and colours read
// too early may be what the device library last held, not the keyboard's.
// The key write waits after the keys, before whatever is sent next (the
// colours); the key read waits between the keys and the colours.
inline constexpr std::uint32_t kKeyWritePauseMs = 1000;
inline constexpr std::uint32_t kKeyReadPauseMs = 2000;

// The worker procedures, one per job; the parameter is a TransferJob. Each
// sets `succeeded` and posts WM_HWI_DONE with wParam 1 when the job
// succeeded, else 0.
unsigned WriteKeyConfigurationThread(void* param);
unsigned WriteKeyTriggerThread(void* param);
unsigned ReadKeyDefinitionThread(void* param);
unsigned WriteKeyLightThread(void* param);
unsigned ReadPressCounterThread(void* param);
unsigned ReadKeyLightThread(void* param);
unsigned ReadKeyTriggerThread(void* param);

// The procedure of a job number; null for a number outside 1..7.
platform::ThreadProc TransferJobProc(int mode);
