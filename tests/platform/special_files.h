// Special files for the tests of file opens and saves. A FIFO that nobody
// writes to holds a plain open for reading until a writer comes; the
// watchdog here is that writer, late: it frees such an open after its
// patience has run out and says so, so that a regression fails its test
// instead of hanging it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace filetest {

// A FIFO at `path` in place of whatever was there; false when none was made.
inline bool MakeFifo(const std::string& path) {
  ::unlink(path.c_str());
  return ::mkfifo(path.c_str(), 0600) == 0;
}

// The files at a path that are no regular file, each made in a scratch
// folder: a load refuses them, and a save leaves them as they are.
struct SpecialFile {
  const char* name;
  // Makes one at `path`; false when it could not be made here.
  bool (*make)(const std::string& path);
  // Whether `path` is still such a file.
  bool (*isStill)(const std::string& path);
  // The error a load or a save of it gives.
  int error;
};

// A node like /dev/null: character device 1, 3.
inline const dev_t kNullDevice = makedev(1, 3);

inline bool IsType(const std::string& path, mode_t type) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

inline const SpecialFile kSpecialFiles[] = {
    {"FIFO", MakeFifo, [](const std::string& p) { return IsType(p, S_IFIFO); }, EINVAL},
    // Making a device needs the right to (root, or CAP_MKNOD).
    {"character device",
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, kNullDevice) == 0; },
     [](const std::string& p) {
       struct stat info {};
       return ::lstat(p.c_str(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == kNullDevice;
     },
     EINVAL},
    {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; },
     [](const std::string& p) { return IsType(p, S_IFDIR); }, EISDIR},
    // A symbolic link to itself, by a name relative to its folder: every
    // lookup through it ends in a loop.
    {"loop of links",
     [](const std::string& p) { return ::symlink(std::filesystem::path(p).filename().c_str(), p.c_str()) == 0; },
     [](const std::string& p) {
       std::error_code ec;
       return IsType(p, S_IFLNK) && std::filesystem::read_symlink(p, ec) == std::filesystem::path(p).filename();
     },
     ELOOP},
};

// Makes each special file at `path` in turn, runs `check(special)` on it
// and removes it again. Returns the names of those that could not be made
// here, for the test to skip with.
template <class Check>
std::string WithEachSpecialFile(const std::string& path, Check check) {
  std::string notMade;
  for (const SpecialFile& special : kSpecialFiles) {
    if (!special.make(path)) {
      notMade += std::string(" ") + special.name;
      continue;
    }
    check(special);
    std::filesystem::remove(path);
  }
  return notMade;
}

class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(3))
      : path_(std::move(path)), thread_([this, patience] { Watch(patience); }) {}
  ~FifoWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // Whether an open of the FIFO was still waiting when patience ran out.
  bool Fired() const { return fired_; }

 private:
  void Watch(std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, patience, [this] { return stop_; })) return;
    // A writer's open without waiting succeeds only while a reader has the
    // FIFO open, which a reader stuck in its open already has.
    while (!stop_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        fired_ = true;
        ::close(fd);
      }
      wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; });
    }
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

}  // namespace filetest
