// Another user for the tests of what one user may not do to another's files:
// a child process that root's test drops to the unprivileged user `kNobody`.
// A test run by an ordinary user cannot become anyone else; it says so
// (GTEST_SKIP) or meets the same refusal as itself where it can.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace usertest {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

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

}  // namespace usertest
