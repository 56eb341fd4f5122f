// The hidapi backend on whatever this machine has: listing is harmless and a
// path it did not build opens nothing.
#include <gtest/gtest.h>

#include "platform/hid/hidapi_backend.h"

TEST(HidapiBackend, ListsInterfacesWithPathsItCanOpenAgain) {
  auto backend = platform::hid::CreateHidapiBackend();
  for (const auto& info : backend->Enumerate()) {
    EXPECT_EQ(info.path.rfind(u"\\\\?\\hid#vid_", 0), 0u);
    EXPECT_FALSE(platform::hid::SystemPathOf(info.path).empty());
  }
  EXPECT_EQ(backend->Open(u"\\\\?\\hid#vid_0483&pid_562f&mi_01#/nonexistent/hidraw99"), nullptr);
  EXPECT_EQ(backend->Open(u"/dev/hidraw0"), nullptr);
}
