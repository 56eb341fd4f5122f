/*
 * Runs a ThreadProc on a std::thread and keeps its return value for ExitCode. A process-wide flag,
 * set while a ScopedFailedThreadStarts lives, makes each start throw as the system does when it
 * cannot make a thread, so Start returns false.
 */
#include "platform/core/thread.h"

#include <atomic>
#include <system_error>
#include <utility>

namespace platform {
namespace {

std::atomic<bool> g_starts_fail{false};

// std::thread's own failure where the system makes no thread.
std::thread NewThread(auto&& body) {
  if (g_starts_fail) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  return std::thread(std::forward<decltype(body)>(body));
}

}  // namespace

bool Thread::Start(ThreadProc proc, void* param) {
  if (thread_.joinable() || proc == nullptr) return false;
  try {
    thread_ = NewThread([this, proc, param] { exit_code_ = proc(param); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void Thread::Join() {
  // A thread cannot join itself, so a Join from the worker, including the destructor run there, is
  // skipped.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

// exchange hands back the earlier setting, so a nested scope restores it.
ScopedFailedThreadStarts::ScopedFailedThreadStarts() : was_(g_starts_fail.exchange(true)) {}
ScopedFailedThreadStarts::~ScopedFailedThreadStarts() { g_starts_fail = was_; }

}  // namespace platform
