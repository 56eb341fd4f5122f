// The main window's start-up: the keyboard checks with their messages, the
// UI scale, size and place, the layout, the info panel, the initial state.
#include <gtest/gtest.h>

#include "app/core/keyboard_access.h"
#include "platform/core/codepage.h"
#include "platform/skin.h"
#include "tests/mainwin/main_fixture.h"

namespace maintest {
namespace {

TEST(MainScale, ScreenHeights) {
  const std::pair<int, float> cases[] = {{768, 1.0f},  {1080, 1.0f}, {1081, 1.5f}, {1440, 1.5f}, {1620, 1.5f},
                                         {1621, 2.0f}, {2160, 2.0f}, {3240, 3.0f}, {5400, 5.0f}, {6480, 6.0f}};
  for (const auto& [height, scale] : cases) EXPECT_EQ(UiScaleForScreenHeight(height), scale) << height;
}

TEST(MainPrefix, OnlyAtTheStart) {
  EXPECT_TRUE(HasMakerPrefix(u"KVQM1;V1.05."));
  EXPECT_FALSE(HasMakerPrefix(u"xKVQM1;V1.05."));
  EXPECT_FALSE(HasMakerPrefix(u"kvQM1"));
  EXPECT_FALSE(HasMakerPrefix(u"K"));
  EXPECT_FALSE(HasMakerPrefix(u""));
}

// A type-1 keyboard, changed before the window opens it.
class MainRefusalTest : public MainWindowTest {
 protected:
  std::shared_ptr<sim::SimKeyboard> Plugged(const std::function<void(sim::SimKeyboard&)>& change) {
    auto kb = system.Plug(1);
    change(*kb);
    return kb;
  }
};

// Every refusal: its message (application name as caption, OK button), the
// window ended before anything was set up, no tray icon. A keyboard the
// system refuses this user, or that another Korvane holds, says so in the
// program's language, also on standard error; a node gone or an open
// failed otherwise keeps the old message.
TEST_F(MainRefusalTest, RefusalsShowTheirMessageAndEnd) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<sim::SimKeyboard>()> arrange;
    std::u16string text;
    std::string language = "KOREA";
    bool onStandardError = false;
  };
  const auto refused = [this](platform::hid::OpenError why) {
    return [this, why] { return Plugged([why](sim::SimKeyboard& k) { k.SetOpenRefusal(why); }); };
  };
  using platform::hid::OpenError;
  const Case cases[] = {
      {"no keyboard", [] { return nullptr; }, u"Keyboard is not connected!"},
      {"no keyboard, Chinese", [] { return nullptr; }, u"未检测到键盘连接", "zh-CN"},
      {"Mac mode", [this] { return Plugged([](sim::SimKeyboard& k) { k.SetMacMode(true); }); }, MAIN_TEXT_MAC_MODE},
      {"no version", [this] { return Plugged([](sim::SimKeyboard& k) { k.SetFault(sim::Fault::NoAnswer); }); },
       MAIN_TEXT_OCCUPIED},
      {"foreign prefix", [this] { return Plugged([](sim::SimKeyboard& k) { k.SetVersionText("XYQM1;V1.05."); }); },
       u"Keyboard is not connected!"},
      {"prefix later", [this] { return Plugged([](sim::SimKeyboard& k) { k.SetVersionText("QKVM1;V1.05."); }); },
       u"Keyboard is not connected!"},
      {"denied", refused(OpenError::Denied), KeyboardDeniedText("KOREA", "sim/0/1"), "KOREA", true},
      {"denied, Chinese", refused(OpenError::Denied), KeyboardDeniedText("zh-CN", "sim/0/1"), "zh-CN", true},
      {"denied, English", refused(OpenError::Denied), KeyboardDeniedText("en-US", "sim/0/1"), "en-US", true},
      {"in use", refused(OpenError::InUse), KeyboardInUseText("KOREA"), "KOREA", true},
      {"in use, Chinese", refused(OpenError::InUse), KeyboardInUseText("zh-CN"), "zh-CN", true},
      {"in use, English", refused(OpenError::InUse), KeyboardInUseText("en-US"), "en-US", true},
      {"node gone", refused(OpenError::Gone), MAIN_TEXT_OCCUPIED, "en-US"},
      {"open failed", refused(OpenError::Failed), MAIN_TEXT_OCCUPIED, "en-US"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedServices boxes;
    platform::ScopedServices use(boxes);
    const auto kb = c.arrange();
    theAppData.m_nDeviceType = 0;
    theApp.LoadSkins(0);
    dlg = std::make_unique<TestDlg>(1080);
    theAppData.m_strLanguage = c.language;
    theAppData.m_fScale = 0.0f;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(t::Show(*dlg));
    const std::string standardError = ::testing::internal::GetCapturedStderr();
    const std::string said = platform::WideToUtf8(c.text) + "\n";
    EXPECT_EQ(standardError.find(said) != std::string::npos, c.onStandardError) << standardError;
    ASSERT_EQ(boxes.MessageBoxes().size(), 1u);
    EXPECT_EQ(boxes.MessageBoxes()[0].text, c.text);
    // The fix's commands go to the box as commands, to be shown whole.
    EXPECT_EQ(boxes.MessageBoxes()[0].commandLines, KeyboardCommandLines(c.text));
    EXPECT_EQ(boxes.MessageBoxes()[0].caption, u"Korvane");
    EXPECT_EQ(boxes.MessageBoxes()[0].type & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(theAppData.m_fScale, 0.0f);  // nothing of the set-up ran
    EXPECT_EQ(dlg->FindItemById(ITEM_EXIT), -1);
    dlg.reset();
    EXPECT_FALSE(boxes.TrayShown(nullptr, IDR_MAINFRAME));
    theAppData.m_hwi.__closeDev();
    if (kb) system.Remove(kb);
  }
}

TEST_F(MainWindowTest, StartsOnTheFactoryDefaultsAtScaleOne) {
  // Whatever the configuration held before, start-up resets it.
  theAppData.m_nMode[KeySlot(5, 0)] = KEYMODE_MACRO;
  theAppData.m_bNotWritten = TRUE;
  theAppData.m_bBusy = TRUE;
  theAppData.m_nLevel = 1;
  ASSERT_TRUE(Start(1, 1080));
  EXPECT_EQ(theAppData.m_fScale, 1.0f);
  const RECT r = dlg->GetWindowRect();
  EXPECT_EQ(r, platform::SkinnedWindowRect({MAIN_PICTURE_WIDTH, MAIN_PICTURE_HEIGHT}, 1.0, platform::GetScreenSize()));
  EXPECT_EQ(dlg->InfoPanelRect(), (RECT{38, 506, 1084, 672}));
  EXPECT_EQ(theAppData.m_nLevel, 0);
  EXPECT_FALSE(theAppData.m_bNotWritten);
  EXPECT_FALSE(theAppData.m_bBusy);
  EXPECT_EQ(theAppData.m_nHWCode[KeySlot(5, 0)], theAppData.GetDefaultKeyCode(5, 0));
  EXPECT_TRUE(dlg->Item(ITEM_LAYER_TOP).m_bSelected);
  EXPECT_TRUE(dlg->Item(ITEM_LABEL_LAYER_TOP).m_bSelected);
  EXPECT_FALSE(dlg->Item(ITEM_LABEL_LAYER_FN).m_bSelected);
  EXPECT_EQ(dlg->FindItemById(ITEM_LAYER_FN), -1);
  EXPECT_EQ(dlg->Key(1).m_rect, (RECT{229, 172, 274, 219}));  // Esc, unscaled
  EXPECT_EQ(dlg->m_crMarker[3], 0x0000FF00u);
  EXPECT_EQ(dlg->m_nid.id, 128u);
  EXPECT_EQ(dlg->m_nid.callbackMessage, WM_TRAY_NOTIFY);
  EXPECT_EQ(dlg->m_nid.tip, u"Korvane");
  EXPECT_FALSE(services.TrayShown(dlg->GetSafeHwnd(), IDR_MAINFRAME));  // not shown yet
  EXPECT_TRUE(services.MessageBoxes().empty());
  // Nothing was read from the keyboard: only the version.
  for (const auto& report : keyboard->OutReports()) EXPECT_EQ(report.payload()[1], 0xF9);
}

// Start-up decodes only the main window's pictures: the first frame those it
// shows, the hover picture right after it, before any hover asks for it (so
// the first hover repaints as quickly as the next); every other screen's
// pictures wait for their screen.
TEST_F(MainWindowTest, StartUpDecodesOnlyTheMainWindowsPictures) {
  ASSERT_TRUE(Start(1, 1080));
  t::Grab(*dlg);
  EXPECT_TRUE(theApp.m_hbmMain.IsDecoded());
  EXPECT_TRUE(theApp.m_hbmMainSelected.IsDecoded());
  const auto waiting = [] {
    int count = 0;
    for (const platform::Picture* p : theApp.SkinPictures()) count += p->IsDecoded() ? 0 : 1;
    return count;
  };
  EXPECT_EQ(waiting(), SKIN_PICTURE_COUNT - 2);
  EXPECT_TRUE(t::PumpUntil([] { return theApp.m_hbmMainHover.IsDecoded(); }));
  EXPECT_EQ(dlg->m_ptMouse, (POINT{0, 0}));  // no hover asked for it
  EXPECT_EQ(waiting(), SKIN_PICTURE_COUNT - 3);
  // A screen's pictures with its first use.
  EXPECT_EQ(theApp.m_hbmFirmware.Size(), (SIZE{385, 220}));
  EXPECT_TRUE(theApp.m_hbmFirmware.IsDecoded());
}

// The main window's first frame does not wait for its pictures: from the
// window's construction on, a worker decodes the two that frame shows.
TEST_F(MainWindowTest, ThePicturesOfTheFirstFrameAreDecodedAhead) {
  keyboard = system.Plug(1);
  theAppData.m_nDeviceType = 1;
  theApp.LoadSkins(1);
  ASSERT_FALSE(theApp.m_hbmMain.IsDecoded());
  dlg = std::make_unique<TestDlg>(1080);
  EXPECT_TRUE(t::WaitWithoutEvents(
      [] { return theApp.m_hbmMain.IsDecoded() && theApp.m_hbmMainSelected.IsDecoded(); }));
  EXPECT_FALSE(theApp.m_hbmMainHover.IsDecoded());
}

// What the program leaves for after the main window's first frame (the
// demo's sample firmware) runs once, from the event loop, after that frame
// was drawn.
TEST_F(MainWindowTest, WorkLeftForAfterTheFirstFrameRunsOnceAfterIt) {
  int runs = 0;
  bool afterTheFrame = false;
  theApp.m_afterFirstFrame = [&] {
    ++runs;
    afterTheFrame = dlg && dlg->ComposedPicture() != nullptr;
  };
  ASSERT_TRUE(Start(1, 1080));
  EXPECT_TRUE(t::PumpUntil([&] { return runs > 0; }));
  EXPECT_TRUE(afterTheFrame);
  dlg->Invalidate();
  t::Grab(*dlg);
  t::Pump(20);
  EXPECT_EQ(runs, 1);
}

TEST_F(MainWindowTest, ScaleOneAndAHalf) {
  ASSERT_TRUE(Start(11, 1440));
  EXPECT_EQ(theAppData.m_fScale, 1.5f);
  const RECT r = dlg->GetWindowRect();
  EXPECT_EQ(r.Width(), 1890);
  EXPECT_EQ(r.Height(), 1065);
  EXPECT_EQ(dlg->InfoPanelRect(), (RECT{57, 759, 57 + 1569, 759 + 249}));
  // Records scaled once; label fonts trunc(13 * 1.5 + 1).
  EXPECT_EQ(dlg->Item(ITEM_SAVE).m_rect, (RECT{309, 177, 429, 222}));
  EXPECT_EQ(dlg->Item(ITEM_LABEL_SAVE).m_nFontSize, 20);
  EXPECT_EQ(dlg->FindItemById(ITEM_WRITE_LIGHT), -1);
}

TEST_F(MainWindowTest, DeviceTypeWithoutFamilyBuildsNothing) {
  // Every family's builder by type; 50 and above none.
  for (const auto& [type, key, records] :
       std::vector<std::tuple<int, int, int>>{{4, 82, 115}, {2, 82, 113}, {14, 108, 140}, {24, 87, 119},
                                               {34, 68, 100}, {44, 99, 131}, {55, 0, 0}}) {
    SCOPED_TRACE(type);
    auto kb = system.Plug(type < 50 ? type : 1);
    theAppData.m_nDeviceType = type;
    ASSERT_TRUE(StartWindow());
    int used = 0;
    for (const SkinItem& item : dlg->m_skinItems) used += item.m_nId > 0 ? 1 : 0;
    EXPECT_EQ(used, records);
    if (key > 0) {
      EXPECT_GE(dlg->FindItemById(ITEM_KEY_BASE + key), 0);
    }
    EXPECT_EQ(dlg->FindItemById(ITEM_KEY_BASE + key + 1), -1);
    dlg.reset();
    theAppData.m_hwi.__closeDev();
    system.Remove(kb);
  }
}

}  // namespace
}  // namespace maintest
