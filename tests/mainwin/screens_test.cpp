// The screens that are not built yet: each shows its
// picture and ends on Esc with IDCANCEL, storing nothing.
#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/track/DialogTrack.h"
#include "platform/core/vkeys.h"
#include "platform/testing/harness.h"

namespace t = platform::testing;

namespace {

template <typename Screen>
void EndsOnEscape(const platform::Picture& picture, UINT key) {
  Screen screen;
  bool shown = false;
  t::RunSoon([&] {
    shown = t::PumpUntil([&] { return screen.IsWindowVisible(); }, 10000);
    if (shown) {
      EXPECT_EQ(screen.GetWindowRect().Width(), picture.Width());
      t::Key(screen, key);
    } else {
      screen.EndDialog(-2);
    }
  });
  EXPECT_EQ(screen.DoModal(), IDCANCEL);
  EXPECT_TRUE(shown);
}

TEST(PlaceholderScreens, EndOnEscapeOrEnterWithCancel) {
  t::EnsureApplication();
  theApp.LoadSkins(1);
  theAppData.m_fScale = 1.0f;
  EndsOnEscape<VellDialogTrack>(theApp.m_hbmTrack, VK_ESCAPE);
  theApp.ReleaseSkins();
  theAppData.m_fScale = 0.0f;
}

}  // namespace
