// The hidapi backend on whatever this machine has: listing is harmless and a
// path it did not build opens nothing. Nodes it may not open, or that another
// Korvane holds, are stood in for by regular files, which the backend's own
// first step opens and locks as it would a hidraw node; both are refused
// before hidapi sees them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/hid/hidapi_backend.h"
#include "tests/platform/other_user.h"

namespace {

using platform::hid::OpenError;

std::u16string PathOf(const std::string& node) { return platform::hid::MakeInterfacePath(0x0483, 0x562f, 1, node); }

// A fresh regular file of mode 0600 in a folder that `kNobody` may enter.
class NodeFile {
 public:
  NodeFile() {
    if (place_.Path().empty()) return;
    path_ = place_.Path() + "/hidraw7";
    const int fd = ::open(path_.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  const std::string& Path() const { return path_; }
  // Empty when `kNobody` may reach the file, else why not.
  const std::string& WhyNot() const { return place_.WhyNot(); }

 private:
  usertest::NobodysPlace place_;
  std::string path_;
};

// What the backend's open of `node` says, asked in a child process: as the
// unprivileged user `kNobody` when this is root (whom no mode shuts out),
// else as this user. 100 when the child could open the node all the same,
// -1 when it could not drop to that user.
constexpr int kOpenedAnyway = 100;
int OpenErrorElsewhere(const std::string& node) {
  return usertest::StatusInChild(::geteuid() == 0, [&] {
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) return kOpenedAnyway;
    OpenError error = OpenError::None;
    auto backend = platform::hid::CreateHidapiBackend();
    const bool opened = backend->Open(PathOf(node), error) != nullptr;
    return opened ? kOpenedAnyway + 1 : static_cast<int>(error);
  });
}

}  // namespace

TEST(HidapiBackend, ListsInterfacesWithPathsItCanOpenAgain) {
  auto backend = platform::hid::CreateHidapiBackend();
  for (const auto& info : backend->Enumerate()) {
    EXPECT_EQ(info.path.rfind(u"\\\\?\\hid#vid_", 0), 0u);
    EXPECT_FALSE(platform::hid::SystemPathOf(info.path).empty());
  }
  OpenError error = OpenError::None;
  EXPECT_EQ(backend->Open(u"\\\\?\\hid#vid_0483&pid_562f&mi_01#/nonexistent/hidraw99", error), nullptr);
  EXPECT_EQ(error, OpenError::Gone);
  EXPECT_EQ(backend->Open(u"/dev/hidraw0", error), nullptr);
  EXPECT_EQ(error, OpenError::Failed);
}

// A node that is there but whose mode shuts this user out: the open is
// denied, not taken for a missing or busy keyboard.
TEST(HidapiBackend, ANodeTheUserMayNotOpenIsDenied) {
  NodeFile node;
  if (::geteuid() == 0 && !node.WhyNot().empty()) GTEST_SKIP() << node.WhyNot();
  ASSERT_EQ(::chmod(node.Path().c_str(), 0), 0);
  const int error = OpenErrorElsewhere(node.Path());
  if (error < 0) GTEST_SKIP() << "root could not run a child as user " << usertest::kNobody;
  if (error == kOpenedAnyway) GTEST_SKIP() << "this user may open a file of mode 000 (a capability that overrides file modes)";
  EXPECT_EQ(error, static_cast<int>(OpenError::Denied));
}

// A node whose lock another open holds (another Korvane) is refused as in
// use, by the backend's open; its own first step takes the lock only while
// nobody holds it, and holds it until its descriptor closes.
TEST(HidapiBackend, ANodeLockedElsewhereIsInUseUntilTheLockGoes) {
  NodeFile node;
  auto backend = platform::hid::CreateHidapiBackend();
  OpenError error = OpenError::None;
  // (Unlocked, the backend would hand the file to hidapi, whose open is not
  // made for anything but a hidraw node.)
  const int other = ::open(node.Path().c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(backend->Open(PathOf(node.Path()), error), nullptr);
  EXPECT_EQ(error, OpenError::InUse);
  EXPECT_EQ(platform::hid::OpenLockedNode(node.Path(), error), -1);
  EXPECT_EQ(error, OpenError::InUse);
  ::close(other);

  const int held = platform::hid::OpenLockedNode(node.Path(), error);
  ASSERT_GE(held, 0);
  EXPECT_EQ(error, OpenError::None);
  const int again = ::open(node.Path().c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(again, 0);
  EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0) << "the lock went before its descriptor closed";
  ::close(held);
  EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0) << "the lock outlived its descriptor";
  ::close(again);
}
