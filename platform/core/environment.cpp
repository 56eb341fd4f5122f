#include "platform/core/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

extern char** environ;

namespace platform {

std::mutex& EnvironmentLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::string> EnvironmentNow() {
  std::lock_guard<std::mutex> held(EnvironmentLock());
  std::vector<std::string> copy;
  for (char** e = environ; e && *e; ++e) copy.emplace_back(*e);
  return copy;
}

std::string ProgramOnPath(const std::string& name, const std::vector<std::string>& environment) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return name;
  std::string_view folders = "/bin:/usr/bin";  // the C library's own when PATH is unset
  for (const std::string& variable : environment) {
    if (variable.starts_with("PATH=")) folders = std::string_view(variable).substr(5);
  }
  for (;;) {
    const std::size_t end = folders.find(':');
    const std::string_view folder = folders.substr(0, end);
    // An empty entry is the working folder, as for the shell.
    const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
    // A folder of the name is searchable, which access() calls executable.
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == std::string_view::npos) return {};
    folders.remove_prefix(end + 1);
  }
}

}  // namespace platform
