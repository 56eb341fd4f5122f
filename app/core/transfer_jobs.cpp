#include "app/core/transfer_jobs.h"

#include "app/core/app_data.h"
#include "app/core/keyboard.h"
#include "platform/core/clock.h"
#include "platform/core/post.h"

namespace {

constexpr WPARAM kProgressDone = 150;

TransferJob& JobOf(void* param) { return *static_cast<TransferJob*>(param); }

void Post(const TransferJob& job, UINT msg, WPARAM wParam) {
  if (job.notify) platform::PostMessage(job.notify, msg, wParam, 0);
}

// The table jobs: the transfer, one progress message of 150, a pause, done.
// Without a window to tell, neither posts nor pause.
unsigned FinishTableJob(TransferJob& job, bool ok) {
  job.succeeded = ok;
  if (job.notify) {
    Post(job, WM_HWI_PROGRESS, kProgressDone);
    platform::Sleep(1000);
    Post(job, WM_HWI_DONE, ok ? 1 : 0);
  }
  return 0;
}

// Notes a read's outcome: its part of the tables reaches the application data
// only when the read brought the model's keys, since a failed read leaves
// the tables half filled.
bool Brought(TransferJob& job, unsigned part, bool ok) {
  if (ok) job.partsRead |= part;
  return ok;
}

}  // namespace

unsigned WriteKeyConfigurationThread(void* param) {
  TransferJob& job = JobOf(param);
  // The device library posts the progress per key slot itself.
  const bool ok = job.app->WriteKeysToDevice(job.notify, job.keyCount, job.tables);
  platform::Sleep(kKeyWritePauseMs);
  job.succeeded = ok;
  Post(job, WM_HWI_DONE, ok ? 1 : 0);
  return 0;
}

unsigned WriteKeyTriggerThread(void* param) {
  TransferJob& job = JobOf(param);
  return FinishTableJob(job, job.app->WriteTriggersToDevice(job.keyCount, job.tables));
}

unsigned ReadKeyDefinitionThread(void* param) {
  TransferJob& job = JobOf(param);
  // The device library posts the progress per record received.
  bool ok = Brought(job, TABLE_KEYS, job.app->ReadKeysFromDevice(job.notify, job.tables));
  if (ok) {
    platform::Sleep(kKeyReadPauseMs);
    const bool lights = Brought(job, TABLE_LIGHTS, job.app->ReadLightsFromDevice(job.keyCount, job.tables));
    // A model without per-key colours may answer the colour read with less
    // than the table, or not at all: its keys still count.
    if (job.keyLights) ok = lights;
  }
  job.succeeded = ok;
  Post(job, WM_HWI_DONE, ok ? 1 : 0);
  return 0;
}

unsigned WriteKeyLightThread(void* param) {
  TransferJob& job = JobOf(param);
  return FinishTableJob(job, job.app->WriteLightsToDevice(job.tables));
}

unsigned ReadPressCounterThread(void* param) {
  TransferJob& job = JobOf(param);
  return FinishTableJob(job, Brought(job, TABLE_COUNTERS, job.app->ReadPressCounters(job.keyCount, job.tables)));
}

unsigned ReadKeyLightThread(void* param) {
  TransferJob& job = JobOf(param);
  return FinishTableJob(job, Brought(job, TABLE_LIGHTS, job.app->ReadLightsFromDevice(job.keyCount, job.tables)));
}

unsigned ReadKeyTriggerThread(void* param) {
  TransferJob& job = JobOf(param);
  return FinishTableJob(job,
                        Brought(job, TABLE_TRIGGERS, job.app->ReadTriggersFromDevice(job.keyCount, job.tables)));
}

platform::ThreadProc TransferJobProc(int mode) {
  switch (mode) {
    case PROGRESS_WRITE_KEY_CONFIGURATION: return WriteKeyConfigurationThread;
    case PROGRESS_WRITE_KEY_TRIGGER: return WriteKeyTriggerThread;
    case PROGRESS_READ_KEY_DEFINITION: return ReadKeyDefinitionThread;
    case PROGRESS_WRITE_KEY_LIGHT: return WriteKeyLightThread;
    case PROGRESS_READ_PRESS_COUNTER: return ReadPressCounterThread;
    case PROGRESS_READ_KEY_LIGHT: return ReadKeyLightThread;
    case PROGRESS_READ_KEY_TRIGGER: return ReadKeyTriggerThread;
    default: return nullptr;
  }
}
