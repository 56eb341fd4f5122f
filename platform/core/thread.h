// Worker threads started with one parameter, as the program's jobs expect.
#pragma once

#include <thread>

namespace platform {

using ThreadProc = unsigned (*)(void* param);

class Thread {
 public:
  Thread() = default;
  ~Thread() { Join(); }
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts proc(param) on a new thread; false if one is still attached, or
  // when the system makes no thread (a process or thread limit): the caller
  // then does the work itself or goes without it.
  bool Start(ThreadProc proc, void* param);
  // Waits for the thread to end; does nothing when none was started.
  void Join();
  bool Joinable() const { return thread_.joinable(); }
  // The worker's return value, valid after Join.
  unsigned ExitCode() const { return exit_code_; }

 private:
  std::thread thread_;
  unsigned exit_code_ = 0;
};

// Tests: while one lives, the system makes no thread for Thread::Start, as
// at a process or thread limit. Its end restores what was in force before
// it, so one may live inside another.
class ScopedFailedThreadStarts {
 public:
  ScopedFailedThreadStarts();
  ~ScopedFailedThreadStarts();
  ScopedFailedThreadStarts(const ScopedFailedThreadStarts&) = delete;
  ScopedFailedThreadStarts& operator=(const ScopedFailedThreadStarts&) = delete;

 private:
  bool was_;
};

}  // namespace platform
