#include "platform/core/thread.h"

namespace platform {

bool Thread::Start(ThreadProc proc, void* param) {
  if (thread_.joinable() || proc == nullptr) return false;
  thread_ = std::thread([this, proc, param] { exit_code_ = proc(param); });
  return true;
}

void Thread::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

}  // namespace platform
