#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/post.h"
#include "platform/core/thread.h"
#include "platform/core/types.h"

TEST(Types, ColorrefIsBgr) {
  EXPECT_EQ(RGB(0, 0, 255), 0x00FF0000u);
  EXPECT_EQ(RGB(200, 200, 200), 0x00C8C8C8u);
  EXPECT_EQ(GetRValue(0x00123456u), 0x56);
  EXPECT_EQ(GetGValue(0x00123456u), 0x34);
  EXPECT_EQ(GetBValue(0x00123456u), 0x12);
}

TEST(Types, RectContainsLeftTopButNotRightBottom) {
  RECT r{10, 10, 21, 31};
  EXPECT_TRUE(PtInRect(r, {10, 10}));
  EXPECT_TRUE(PtInRect(r, {20, 30}));
  EXPECT_FALSE(PtInRect(r, {21, 10}));
  EXPECT_FALSE(PtInRect(r, {10, 31}));
}

TEST(Clock, FakeClockDrivesSleepsWithoutWaiting) {
  platform::FakeClock fake(5000);
  platform::ScopedClock use(fake);
  std::uint32_t before = platform::GetTickCount();
  for (int i = 0; i < 11; ++i) platform::Sleep(1000);
  EXPECT_EQ(platform::GetTickCount() - before, 11000u);
  EXPECT_EQ(fake.SleepCount(), 11u);
}

TEST(Post, WithoutSinkFails) {
  platform::SetMessageSink(nullptr);
  EXPECT_FALSE(platform::PostMessage(reinterpret_cast<HWND>(1), WM_USER, 0, 0));
}

TEST(Thread, PassesParameterAndJoins) {
  int value = 0;
  platform::Thread t;
  ASSERT_TRUE(t.Start([](void* p) -> unsigned { *static_cast<int*>(p) = 42; return 7; }, &value));
  t.Join();
  EXPECT_EQ(value, 42);
  EXPECT_EQ(t.ExitCode(), 7u);
}
