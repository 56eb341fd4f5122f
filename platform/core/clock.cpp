/*
 * Routes every sleep and time reading through one atomically swappable Clock: the steady system
 * clock unless a test installs another through SetClock. SystemClock reads steady_clock as 32-bit
 * milliseconds for the tick count and nanoseconds for the performance counter. StoppablePause
 * chooses how to wait by whether the system clock is in force.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class SystemClock : public Clock {
 public:
  void Sleep(std::uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  std::uint32_t TickCount() override {
    auto d = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps only the low 32 bits, so the count wraps after 2^32 ms, about 49.7 days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  }
  std::int64_t PerfCounter() override {
    auto d = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  }
  std::int64_t PerfFrequency() override { return 1000000000; }
};

SystemClock g_system;
std::atomic<Clock*> g_clock{&g_system};

}  // namespace

Clock& GetClock() { return *g_clock.load(); }
void SetClock(Clock* clock) { g_clock.store(clock ? clock : &g_system); }

void Sleep(std::uint32_t ms) { GetClock().Sleep(ms); }
std::uint32_t GetTickCount() { return GetClock().TickCount(); }
std::int64_t QueryPerformanceCounter() { return GetClock().PerfCounter(); }
std::int64_t QueryPerformanceFrequency() { return GetClock().PerfFrequency(); }

void FakeClock::Sleep(std::uint32_t ms) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sleeps_.push_back(ms);
  }
  now_ms_ += ms;
  // Let other threads run, as a real sleep would.
  std::this_thread::yield();
}

bool StoppablePause::Pause(std::uint32_t ms) {
  // On a test clock, Stop cannot cut the Sleep short; the flag is only checked before and after
  // it.
  if (g_clock.load() != &g_system) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopped_) return false;
    }
    GetClock().Sleep(ms);
    std::lock_guard<std::mutex> lock(mutex_);
    return !stopped_;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // wait_for returns true once stopped_ is set, including when the wait times out with it set, so
  // the pause then reports false.
  return !stopped_changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopped_; });
}

void StoppablePause::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  stopped_changed_.notify_all();
}

std::vector<std::uint32_t> FakeClock::Sleeps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sleeps_;
}

std::size_t FakeClock::SleepCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sleeps_.size();
}

}  // namespace platform
