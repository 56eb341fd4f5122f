// Time as the program sees it: sleeps, the millisecond tick count and the
// performance counter. Tests install a FakeClock so that waits cost nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Sleep(std::uint32_t ms) = 0;
  virtual std::uint32_t TickCount() = 0;  // milliseconds, wraps like GetTickCount
  virtual std::int64_t PerfCounter() = 0;
  virtual std::int64_t PerfFrequency() = 0;  // counts per second
};

// The clock in force; the system clock unless a test installed another.
Clock& GetClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

void Sleep(std::uint32_t ms);
std::uint32_t GetTickCount();
std::int64_t QueryPerformanceCounter();
std::int64_t QueryPerformanceFrequency();

// Time moves only when someone sleeps or a test advances it. Thread-safe.
class FakeClock : public Clock {
 public:
  explicit FakeClock(std::uint32_t startMs = 1000) : now_ms_(startMs) {}
  void Sleep(std::uint32_t ms) override;
  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(now_ms_.load()); }
  std::int64_t PerfCounter() override { return now_ms_.load() * 1000; }
  std::int64_t PerfFrequency() override { return 1000000; }

  void Advance(std::uint32_t ms) { now_ms_ += ms; }
  // Every Sleep, in order, with its length.
  std::vector<std::uint32_t> Sleeps() const;
  std::size_t SleepCount() const;

 private:
  std::atomic<std::int64_t> now_ms_;
  mutable std::mutex mutex_;
  std::vector<std::uint32_t> sleeps_;
};

// A pause that another thread may cut short (a wait the user ended): on the
// system clock a wait that Stop ends at once; on a clock a test installed,
// that clock's Sleep, whole, so the test sees every pause. Thread-safe.
class StoppablePause {
 public:
  // Pauses `ms` unless stopped; false when Stop came before or during it.
  bool Pause(std::uint32_t ms);
  void Stop();

 private:
  std::mutex mutex_;
  std::condition_variable stopped_changed_;
  bool stopped_ = false;
};

// Installs a clock for the life of the object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) { SetClock(&clock); }
  ~ScopedClock() { SetClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace platform
