// Another user for the tests of what one user may not do to another's files:
// a child process that root's test drops to the unprivileged user `kNobody`.
// A test run by an ordinary user cannot become anyone else; it says so
// (GTEST_SKIP) or meets the same refusal as itself where it can.
//
// What that user touches lies in a `NobodysPlace`, never in the build: the
// checkout may lie where only its owner may enter (a home folder of mode
// 0700), and a test must not fail for that.
#pragma once

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace usertest {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// An owner that is neither this user nor root, for a file root's test gives
// away: `kNobody`, or another where the tests run as `kNobody`.
inline uid_t AnotherUser() { return ::geteuid() == kNobody ? kNobody - 1 : kNobody; }

// This process becomes `kNobody` for good (groups too); false when it may
// not (it is no root, or its user namespace maps no such user).
inline bool BecomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNoGroup, kNoGroup, kNoGroup) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// The exit status of `run` (0..125) in a child process that runs it as
// `kNobody` when `asNobody`, else as this user; -1 when the child could not
// become `kNobody` or did not end by itself.
inline int StatusInChild(bool asNobody, const std::function<int()>& run) {
  constexpr int kCouldNotDrop = 126;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(asNobody && !BecomeNobody() ? kCouldNotDrop : run());
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == kCouldNotDrop ? -1 : WEXITSTATUS(status);
}

// A scratch folder (mode 0755) that `kNobody` may enter, removed with it:
// under the first temporary folder that user can reach ($TMPDIR may be one
// of the caller's own), with a home of that user's inside it. A program the
// user runs is copied in with what it loads from its own folder.
class NobodysPlace {
 public:
  NobodysPlace() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::vector<std::string> under = {"/tmp", "/var/tmp"};
    if (tmpdir && *tmpdir == '/') under.insert(under.begin(), tmpdir);
    for (const std::string& folder : under) {
      path_ = MadeIn(folder);
      if (path_.empty()) continue;
      whyNot_ = WhyNobodyMayNotEnter();
      if (whyNot_.empty() || ::geteuid() != 0) break;
      Remove();
    }
    // Still a folder for this user's own use.
    if (path_.empty()) path_ = MadeIn(under.front());
    if (path_.empty()) {
      whyNot_ = "no scratch folder could be made in " + under.front();
    } else if (whyNot_.empty()) {
      home_ = FolderOfTheirs("home");
      if (home_.empty()) whyNot_ = "no home could be made for user " + std::to_string(kNobody);
    }
  }
  ~NobodysPlace() { Remove(); }
  NobodysPlace(const NobodysPlace&) = delete;
  NobodysPlace& operator=(const NobodysPlace&) = delete;

  // The folder; empty when none could be made.
  const std::string& Path() const { return path_; }
  // Empty when `kNobody` may work in the folder (only root's test can
  // become that user), else why not, for the test to skip with.
  const std::string& WhyNot() const { return whyNot_; }

  // A folder `name` in the place, the user's own with mode 0700; empty
  // when it could not be made.
  std::string FolderOfTheirs(const std::string& name) const {
    const std::string folder = path_ + "/" + name;
    const bool made = !path_.empty() && ::mkdir(folder.c_str(), 0700) == 0 &&
                      ::chown(folder.c_str(), kNobody, kNoGroup) == 0;
    return made ? folder : std::string();
  }

  // A copy of `program` for the user to run, beside the libraries from its
  // own folder (its run path, $ORIGIN, finds them there) and the files
  // named in `besideIt` (its resource file); empty when it could not be
  // made or the user may not run it, and WhyNot() then says why.
  std::string CopyOf(const std::string& program, const std::vector<std::string>& besideIt) {
    namespace fs = std::filesystem;
    if (!whyNot_.empty()) return {};
    const fs::path from = fs::path(program).parent_path();
    const fs::path to = fs::path(path_) / "bin";
    std::error_code ec;
    fs::create_directory(to, ec);
    if (!ec) fs::permissions(to, fs::perms(0755), ec);
    std::vector<std::string> files = besideIt;
    files.push_back(fs::path(program).filename().string());
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name.starts_with("lib") && name.find(".so") != std::string::npos) {
        files.push_back(name);
      }
    }
    for (const std::string& name : files) {
      // Readable by all, and runnable by all where it was by its owner.
      const bool runnable = (fs::status(from / name, ec).permissions() & fs::perms::owner_exec) != fs::perms::none;
      if (ec || !fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, ec) ||
          ::chmod((to / name).c_str(), runnable ? 0755 : 0644) != 0) {
        whyNot_ = "could not copy " + (from / name).string() + " for user " + std::to_string(kNobody) +
                  " (" + (ec ? ec.message() : "no such file") + ")";
        return {};
      }
    }
    const std::string copy = (to / fs::path(program).filename()).string();
    if (StatusInChild(true, [&] { return ::access(copy.c_str(), X_OK) == 0 ? 0 : 1; }) != 0) {
      whyNot_ = "user " + std::to_string(kNobody) + " may not run " + copy;
      return {};
    }
    return copy;
  }

  // In a child process: becomes `kNobody`, in the user's home and with it
  // as the base of the user's settings, state and caches; false when it
  // could not.
  bool Enter() const {
    if (home_.empty() || !BecomeNobody() || ::chdir(home_.c_str()) != 0) return false;
    ::setenv("HOME", home_.c_str(), 1);
    for (const char* base : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      ::unsetenv(base);
    }
    return true;
  }

 private:
  // A new folder of mode 0755 under `under`; empty when none was made.
  static std::string MadeIn(const std::string& under) {
    std::string pattern = under + "/korvane-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    if (::chmod(pattern.c_str(), 0755) == 0) return pattern;
    ::rmdir(pattern.c_str());
    return {};
  }

  // Empty when `kNobody` may enter the folder, else why not.
  std::string WhyNobodyMayNotEnter() const {
    const std::string user = "user " + std::to_string(kNobody);
    if (::geteuid() != 0) return "only root may run a child as " + user;
    const int entered = StatusInChild(true, [&] { return ::access(path_.c_str(), X_OK) == 0 ? 0 : 1; });
    if (entered < 0) return "root could not run a child as " + user;
    return entered == 0 ? std::string() : user + " may not enter " + path_;
  }

  void Remove() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    path_.clear();
  }

  std::string path_;
  std::string whyNot_;
  std::string home_;
};

}  // namespace usertest
