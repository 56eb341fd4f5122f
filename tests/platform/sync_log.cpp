/*
 * Stands in for the process's fsync. Once EndAtNextSync is called, the next call exits before
 * syncing; while a Recording lives, each call logs the descriptor's path and the watched file's
 * bytes. The real system call runs after that.
 */
#include "tests/platform/sync_log.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace synclog {
namespace {

std::vector<Sync>* g_log = nullptr;
std::filesystem::path g_watched;
bool g_endAtSync = false;

}  // namespace

Recording::Recording(std::vector<Sync>& log, std::filesystem::path watched) {
  g_watched = std::move(watched);
  g_log = &log;
}

Recording::~Recording() { g_log = nullptr; }

void EndAtNextSync() { g_endAtSync = true; }

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace synclog

extern "C" int fsync(int fd) {
  if (synclog::g_endAtSync) ::_exit(synclog::kEndedAtSync);
  if (synclog::g_log) {
    std::error_code ec;
    const std::filesystem::path named = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    synclog::g_log->push_back({named.string(), synclog::Contents(synclog::g_watched)});
  }
  // A direct system call, because calling fsync here would reach this same function again.
  return static_cast<int>(::syscall(SYS_fsync, fd));
}
