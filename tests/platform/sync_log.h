// Tests of durable saves: a binary that links sync_log.cpp answers fsync
// itself, noting what each descriptor names and what a watched file holds at
// that moment, and then syncs for real.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace synclog {

struct Sync {
  std::string path;    // what the descriptor names
  std::string target;  // the watched file's bytes at that moment
};

// Every fsync of the process while it lives goes into `log`.
class Recording {
 public:
  Recording(std::vector<Sync>& log, std::filesystem::path watched);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
};

// From now on the process ends at its next fsync, before that sync, as a
// process killed there (status kEndedAtSync): for a child made by fork.
inline constexpr int kEndedAtSync = 86;
void EndAtNextSync();

// A file's bytes; empty when it cannot be read.
std::string Contents(const std::filesystem::path& path);

}  // namespace synclog
