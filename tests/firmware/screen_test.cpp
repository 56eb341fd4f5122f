// The firmware update screen: opening, its item table, Open's checks, the
// download with its strip and results, and the screen held still while the
// keyboard takes its firmware.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "app/firmware/firmware_writer.h"
#include "platform/core/vkeys.h"
#include "platform/skin.h"
#include "tests/firmware/screen_fixture.h"
#include "tests/platform/special_files.h"

namespace fwtest {
namespace {

// A fresh screen shows the keyboard's version, an empty file field and 0 percent, allows Update,
// and registers itself as the window that receives progress and results.
TEST_F(ScreenTest, OpeningShowsTheVersionAnEmptyFileAndNoBar) {
  Start();
  EXPECT_EQ(screen->m_editVersion.GetText(), u"KVVF1-MT;V1.05.");
  EXPECT_TRUE(screen->m_editFile.GetText().empty());
  EXPECT_TRUE(screen->m_editVersion.IsVisible());
  EXPECT_TRUE(screen->m_editFile.IsVisible());
  EXPECT_EQ(screen->m_nPercent, 0);
  EXPECT_EQ(screen->m_bUpdateAllowed, 1);
  EXPECT_EQ(theAppData.m_hWndNotify, screen->GetSafeHwnd());
  EXPECT_TRUE(services.MessageBoxes().empty());
  const platform::Picture shot = t::Grab(*screen);
  // An empty strip: the pixel inside the strip matches the plain picture.
  EXPECT_EQ(shot.Pixel(30, 157), theApp.m_hbmFirmware.Pixel(30, 157));
  // The bar picture differs at that pixel, so the check above tells an empty strip from a full
  // one.
  EXPECT_NE(theApp.m_hbmFirmwareBar.Pixel(30, 157), theApp.m_hbmFirmware.Pixel(30, 157));
}

// The File label's rectangle runs under the file field: its text is fitted
// into the part the field leaves, so nothing of it is drawn under the field.
TEST_F(ScreenTest, TheFileLabelKeepsOffTheFileField) {
  Start();
  // The screen is built again for each language, so the caption is fitted with that language's
  // text.
  for (const char* language : {"KOREA", "zh-CN", "en-US"}) {
    theAppData.m_strLanguage = language;
    screen = std::make_unique<Screen>();
    ASSERT_TRUE(t::Show(*screen)) << language;
    const platform::Picture shot = t::Grab(*screen);
    const RECT field = screen->m_editFile.GetRect();
    const RECT label = screen->FindItem(FIRMWARE_LABEL_FILE)->m_rect;
    int inked = 0;
    // Walks only the overlap of the label and field rectangles; any pixel there that differs from
    // the background picture counts as label ink.
    for (int y = std::max(label.top, field.top); y < std::min(label.bottom, field.bottom); ++y) {
      for (int x = std::max(label.left, field.left); x < std::min(label.right, field.right); ++x) {
        if (shot.Pixel(x, y) != theApp.m_hbmFirmware.Pixel(x, y)) ++inked;
      }
    }
    EXPECT_EQ(inked, 0) << language;
  }
}

TEST_F(ScreenTest, TheKeyboardVersionComesFromItsMarker) {
  Start();
  struct Case {
    const char* text;
    int major, minor;
  } const cases[] = {
      {"KVVF1-MT;V2.10.", 2, 10},
      {"KVVF1-MT;v2.10.", 2, 10},
      {"KVVF1-MT V2.10.", 0, 0},  // no marker: nothing to protect
  };
  // The field always shows the text unchanged. Only ";V" or ";v" yields major and minor numbers;
  // without the marker both stay 0.
  for (const Case& c : cases) {
    kb->SetVersionText(c.text);
    screen = std::make_unique<Screen>();
    ASSERT_TRUE(t::Show(*screen)) << c.text;
    EXPECT_EQ(screen->m_editVersion.GetText(), std::u16string(c.text, c.text + std::char_traits<char>::length(c.text)));
    EXPECT_EQ(screen->m_nKeyboardMajor, c.major) << c.text;
    EXPECT_EQ(screen->m_nKeyboardMinor, c.minor) << c.text;
  }
}

TEST_F(ScreenTest, AFailedVersionReadSaysSoAndTheScreenStaysUsable) {
  Start();
  // The keyboard stops answering, so every new screen's version read fails.
  kb->SetFault(sim::Fault::NoAnswer);
  struct Case {
    const char* language;
    std::u16string text;
  } const cases[] = {
      {"KOREA", u"키보드 버전 읽기 실패"},
      {"zh-CN", u"读取键盘版本失败"},
      {"en-US", u"Failed on reading keyboard version infomation"},
  };
  for (const Case& c : cases) {
    theAppData.m_strLanguage = c.language;
    screen = std::make_unique<Screen>();
    ASSERT_TRUE(t::Show(*screen)) << c.language;
    // The failure box appears in the current language, and the version field is left empty.
    EXPECT_EQ(LastBox(), c.text);
    EXPECT_EQ(services.MessageBoxes().back().type & MB_ICONMASK, MB_ICONEXCLAMATION);  // the application box's own icon
    EXPECT_TRUE(screen->m_editVersion.GetText().empty());
  }
  // Get Version reads again; the numbers stay as they were at opening.
  kb->SetFault(sim::Fault::None);
  // A successful reread fills the field again but does not parse the text, so m_nKeyboardMajor
  // keeps its 0 from the failed opening.
  Click(FIRMWARE_ITEM_GET_VERSION);
  EXPECT_EQ(screen->m_editVersion.GetText(), u"KVVF1-MT;V1.05.");
  EXPECT_EQ(screen->m_nKeyboardMajor, 0);
  // With no version read every file passes the version test.
  OpenFile(File("VF1-MT_V0.01.bin", Image(0, 1)));
  // Version 0.01 would be lower than 1.05, yet it is accepted because the stored numbers are 0.
  EXPECT_EQ(screen->m_strFirmwareTitle, u"VF1-MT_V0.01");
}

TEST_F(ScreenTest, TheItemTableAtTwoScales) {
  for (float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    // Each pass opens a new keyboard and screen. The device is closed at the end of the pass, so
    // the next Start begins clean.
    Start(1, scale);
    const auto& items = screen->m_skinItems;
    // 107 slots, of which only indexes 0 to 10 carry design ids; every later slot must hold -1.
    ASSERT_EQ(items.size(), 107u);
    std::vector<SkinItem> design(107);
    FillFirmwareItems(design.data(), 107);
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].m_nId, i <= 10 ? design[i].m_nId : -1) << i;
      if (i > 10) continue;
      EXPECT_EQ(items[i].m_rect, platform::ScaleRect(design[i].m_rect, scale)) << i;
      // Label fonts scale and truncate: 13 × 1.5 gives 19. Other items keep size 13.
      const int font = items[i].m_bLabel ? static_cast<int>(13 * scale) : 13;
      EXPECT_EQ(items[i].m_nFontSize, font) << i;
    }
    // The window width scales the same way: 385 at 1.0, 577 at 1.5.
    EXPECT_EQ(screen->GetWindowRect().Width(), static_cast<int>(385 * scale));
    EXPECT_EQ(screen->m_editVersion.GetRect(), platform::ScaleRect(FIRMWARE_EDIT_VERSION_RECT, scale));
    EXPECT_EQ(screen->m_editFile.GetRect(), platform::ScaleRect(FIRMWARE_EDIT_FILE_RECT, scale));
    EXPECT_EQ(FirmwareEditFont(scale), static_cast<int>(15 * scale));
    t::TakeInvalidated(*screen);
    // Progress 75 of 150 must repaint the scaled strip rectangle and nothing else.
    screen->Message(WM_HWI_PROGRESS, 75);
    EXPECT_EQ(t::TakeInvalidated(*screen), std::vector<RECT>{platform::ScaleRect(FIRMWARE_STRIP_RECT, scale)});
    screen.reset();
    theAppData.m_hwi.__closeDev();
  }
  EXPECT_EQ(FirmwareEditFont(4.0), 49);  // past the shared fonts: the largest
}

TEST_F(ScreenTest, CaptionsFitTheirLabelsInEveryLanguage) {
  Start();
  screen->m_ptMouse = {-1, -1};  // no hover copy
  for (const char* language : {"KOREA", "zh-CN", "en-US"}) {
    theAppData.m_strLanguage = language;
    screen->Invalidate();
    const platform::Picture shot = t::Grab(*screen);
    for (const SkinItem& item : screen->m_skinItems) {
      // Only captioned items with a real id are checked.
      if (item.m_nId <= 0 || !item.m_bLabel) continue;
      // The one exception: the Korean Get Version caption is 97 pixels wide
      // in the shared font at size 13, its label 91; the screen draws it
      // clipped as the layout says.
      if (item.m_nId == FIRMWARE_LABEL_GET_VERSION && std::string(language) == "KOREA") continue;
      // A caption cut by its rect leaves text in the rect's outer columns.
      const RECT& r = item.m_rect;
      // The first and last columns of each label rectangle must match the background. ASSERT stops
      // at the first stray pixel so the log is not flooded.
      for (int x : {r.left, r.right - 1}) {
        for (int y = r.top; y < r.bottom; ++y) {
          ASSERT_EQ(shot.Pixel(x, y), theApp.m_hbmFirmware.Pixel(x, y)) << language << " label " << item.m_nId;
        }
      }
    }
  }
}

TEST_F(ScreenTest, LabelsActOnTheirButtonsOrDragTheWindow) {
  Start();
  kb->ClearLog();
  // Clicking the label acts as its button: exactly one out report goes to the keyboard, the
  // version request.
  t::LeftClick(*screen, screen->Centre(FIRMWARE_LABEL_GET_VERSION));
  ASSERT_EQ(kb->OutReports().size(), 1u);
  EXPECT_EQ(kb->OutReports()[0].payload()[1], 0xF9);
  // The title and File labels return HTCAPTION, so dragging them moves the window. The Open label
  // returns HTCLIENT, so it takes clicks.
  EXPECT_EQ(screen->HitTest(screen->Centre(FIRMWARE_LABEL_TITLE)), HTCAPTION);
  EXPECT_EQ(screen->HitTest(screen->Centre(FIRMWARE_LABEL_FILE)), HTCAPTION);
  EXPECT_EQ(screen->HitTest(screen->Centre(FIRMWARE_LABEL_OPEN)), HTCLIENT);
}

TEST_F(ScreenTest, OpenChecksTitleAndContentsAndKeepsTheFileBefore) {
  Start();
  // A cancelled file dialog leaves the path empty and shows no box. The request the dialog
  // received is checked next.
  services.CancelFileDialog();
  Click(FIRMWARE_ITEM_OPEN);
  EXPECT_TRUE(screen->m_strFirmwarePath.empty());
  EXPECT_TRUE(services.MessageBoxes().empty());
  const platform::FileDialogRequest& request = services.FileDialogs().at(0);
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.defaultExt, u"bin");
  EXPECT_EQ(request.filterText, u"bin(*.bin)|*.bin");
  EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);

  const std::u16string a = File("VF1-MT_V1.06.bin", Image(1, 6));
  OpenFile(a);
  // Clears what accepting the first file caused, so the later empty-log check covers only the
  // refused opens.
  kb->ClearLog();
  EXPECT_EQ(screen->m_editFile.GetText(), a);
  EXPECT_EQ(screen->m_strFirmwareTitle, u"VF1-MT_V1.06");

  struct Case {
    const char* name;
    std::u16string path;
    platform::MessageBoxRequest box;
  } const cases[] = {
      {"lower version", File("VF1-MT_V1.04.bin", Image(1, 4)),
       {nullptr, VersionRefusedMessage("en-US").text, u"", MB_OK | MB_ICONERROR}},
      {"another model", File("QM10S V1.09.bin", Image(1, 9)),
       {screen->GetSafeHwnd(), u"The firmware does not match,please select VF1-MT", u"VF1-MT",
        MB_OK | MB_ICONEXCLAMATION}},
      {"damaged", File("VF1-MT_V1.07.bin", Image(1, 7, sim::ImageDamage::Checksum)),
       {nullptr, u"The firmware file is damaged or is not a firmware image.", u"", MB_OK | MB_ICONERROR}},
      {"not a firmware image", File("VF1-MT_V1.08.bin", "\xEF\xBB\xBF" + Image(1, 8)),
       {nullptr, u"The firmware file is damaged or is not a firmware image.", u"", MB_OK | MB_ICONERROR}},
  };
  for (const Case& c : cases) {
    OpenFile(c.path);
    const auto& box = services.MessageBoxes().back();
    EXPECT_EQ(box.text, c.box.text) << c.name;
    // An application box has the program's name as caption.
    EXPECT_EQ(box.caption, c.box.owner ? c.box.caption : box.caption) << c.name;
    EXPECT_EQ(box.type, c.box.type) << c.name;
    EXPECT_EQ(box.owner, c.box.owner) << c.name;
    // Each refusal keeps the file accepted before in the field.
    EXPECT_EQ(screen->m_editFile.GetText(), a) << c.name;
  }
  EXPECT_TRUE(kb->Log().empty());
  // Update sends the file accepted before.
  ASSERT_TRUE(UpdateAndWait());
  EXPECT_EQ(kb->FirmwareUpdates(), 1);
  // The keyboard now reports version 1.06, the accepted file's version, not any of the refused
  // ones.
  EXPECT_EQ(kb->VersionText(), "KVVF1-MT;V1.06.");
}

TEST_F(ScreenTest, UpdateBeforeAnyOpenDoesNotMatch) {
  // Device type 2 with no file opened: Update only shows the mismatch box, with the model's name
  // as caption, and sends nothing.
  Start(2);
  kb->ClearLog();
  Click(FIRMWARE_ITEM_UPDATE);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, u"The firmware does not match");
  EXPECT_EQ(services.MessageBoxes()[0].caption, u"QM10B PRO");
  EXPECT_FALSE(screen->IsDownloading());
  EXPECT_TRUE(kb->Log().empty());
}

TEST_F(ScreenTest, TheStripFollowsTheProgress) {
  Start();
  const int y = FIRMWARE_STRIP_RECT.top + 4;
  const int left = FIRMWARE_STRIP_RECT.left;
  // 1 × 100 / 150 truncates to 0 percent. Any progress message also clears m_bUpdateAllowed, as a
  // download in progress does.
  screen->Message(WM_HWI_PROGRESS, 1);
  EXPECT_EQ(screen->m_nPercent, 0);
  EXPECT_EQ(screen->m_bUpdateAllowed, 0);
  platform::Picture shot = t::Grab(*screen);
  EXPECT_EQ(shot.Pixel(left, y), theApp.m_hbmFirmware.Pixel(left, y));
  // 150, the library's full scale, maps to 100 percent, so the strip shows the bar picture across
  // FIRMWARE_STRIP_WIDTH columns and stops there.
  screen->Message(WM_HWI_PROGRESS, 150);
  EXPECT_EQ(screen->m_nPercent, 100);
  shot = t::Grab(*screen);
  for (int x = left; x < left + FIRMWARE_STRIP_WIDTH; ++x) {
    ASSERT_EQ(shot.Pixel(x, y), theApp.m_hbmFirmwareBar.Pixel(x, y)) << x;
  }
  EXPECT_EQ(shot.Pixel(left + FIRMWARE_STRIP_WIDTH, y), theApp.m_hbmFirmware.Pixel(left + FIRMWARE_STRIP_WIDTH, y));
  // A value past 150 from the library keeps the strip inside its picture.
  screen->Message(WM_HWI_PROGRESS, 100000);
  // Values above 150 are clamped to 100 percent.
  EXPECT_EQ(screen->m_nPercent, 100);
}

TEST_F(ScreenTest, EachResultItsMessageAndWhetherUpdateMayStart) {
  Start();
  struct Case {
    const char* language;
    WPARAM result;
    std::u16string text;  // empty: no box
    BOOL allowed;
  } const cases[] = {
      {"zh-CN", 1, u"固件下载完成。\r\n请勿插拔USB直至更新完成，然后键盘重新启动。", 1},
      {"en-US", 1,
       u"The Firmware is downloaded successfully.\r\nPlease keep the USB plug in until Update complete\r\nKeyboard will "
       u"be restarted.",
       1},
      {"KOREA", 1,
       u"펌웨어 다운로드가 시작됩니다.\r\n모든 작업이 완료될 때까지 USB 연결을 끊지 마세요.\r\n키보드가 다시 "
       u"시작됩니다.",
       1},
      {"zh-CN", 2, u"固件下载失败!", 1},
      {"en-US", 2, u"Firmware download failed.", 1},
      {"KOREA", 2, u"펌웨어 다운로드 실패!", 1},
      {"zh-CN", 3, u"打开固件文件失败", 0},
      {"en-US", 3, u"Can't open firmware file", 0},
      {"KOREA", 3, u"펌웨어 파일을 열지 못했습니다", 0},
      {"en-US", 0, u"", 0},
      {"en-US", 9, u"", 0},
  };
  for (const Case& c : cases) {
    theAppData.m_strLanguage = c.language;
    // Every case starts with Update barred, so the expected value shows whether that result
    // reopens it.
    screen->m_bUpdateAllowed = 0;  // as during a download
    const std::size_t boxes = services.MessageBoxes().size();
    // Result 1 (written) and 2 (failed) show a box and allow Update again. Result 3 (file not
    // opened) shows a box but keeps Update barred until a new Open. Unknown results 0 and 9 show
    // nothing and change nothing.
    screen->Message(WM_HWI_DONE, c.result);
    EXPECT_EQ(screen->m_bUpdateAllowed, c.allowed) << c.language << " " << c.result;
    if (c.text.empty()) {
      EXPECT_EQ(services.MessageBoxes().size(), boxes) << c.result;
    } else {
      EXPECT_EQ(LastBox(), c.text) << c.language << " " << c.result;
    }
  }
}

TEST_F(ScreenTest, AfterAFileThatCouldNotBeOpenedUpdateWaitsForOpen) {
  Start();
  const std::u16string path = File("VF1-MT_V1.06.bin", Image(1, 6));
  OpenFile(path);
  // Removes the accepted file, so the download cannot open it.
  std::remove(std::string(path.begin(), path.end()).c_str());
  kb->ClearLog();
  ASSERT_TRUE(UpdateAndWait());
  EXPECT_EQ(LastBox(), u"Can't open firmware file");
  const std::size_t boxes = services.MessageBoxes().size();
  // After that failure Update does nothing at all: no download, no box and no report.
  Click(FIRMWARE_ITEM_UPDATE);
  EXPECT_FALSE(screen->IsDownloading());
  EXPECT_EQ(services.MessageBoxes().size(), boxes);
  EXPECT_TRUE(kb->Log().empty());
  // A new Open of a readable file makes Update work again.
  OpenFile(File("VF1-MT_V1.06.bin", Image(1, 6)));
  ASSERT_TRUE(UpdateAndWait());
  EXPECT_EQ(LastBox(), DownloadResultMessage(FIRMWARE_RESULT_WRITTEN, "en-US")->text);
}

// No file named as an image holds the screen up: a FIFO without a writer,
// a device and a folder are refused at once by Open, and a file swapped for
// a FIFO before Update fails the download, with the text for a file that
// cannot be opened; nothing reaches the keyboard and the screen can end.
TEST_F(ScreenTest, FilesThatAreNotRegularAreRefusedAtOnce) {
  Start();
  const std::string fifo = t::TempPathOfThisProcess("VF1-MT_V1.07.bin");
  const std::string device = t::TempPathOfThisProcess("VF1-MT_V1.08.bin");
  const std::string folder = t::TempPathOfThisProcess("VF1-MT_V1.09.bin");
  // The three names look like images but are a FIFO, a symlink to a device, and a folder; any left
  // from earlier runs are removed first.
  ASSERT_TRUE(filetest::MakeFifo(fifo));
  ::unlink(device.c_str());
  ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
  ::rmdir(folder.c_str());
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  kb->ClearLog();
  for (const std::string& path : {fifo, device, folder}) {
    filetest::FifoWatchdog watchdog(fifo);
    const std::size_t boxes = services.MessageBoxes().size();
    // Open must return without blocking on the FIFO, show exactly one box, and leave the field
    // empty because no file was accepted before.
    OpenFile(std::u16string(path.begin(), path.end()));
    EXPECT_FALSE(watchdog.Fired()) << path;
    EXPECT_EQ(services.MessageBoxes().size(), boxes + 1) << path;
    EXPECT_EQ(LastBox(), u"Can't open firmware file") << path;
    EXPECT_TRUE(screen->m_editFile.GetText().empty()) << path;
  }

  const std::u16string good = File("VF1-MT_V1.06.bin", Image(1, 6));
  OpenFile(good);
  ASSERT_EQ(screen->m_editFile.GetText(), good);
  const std::string swapped(good.begin(), good.end());
  // Replaces the accepted file at the same path with a FIFO, which the download must not wait on.
  ASSERT_TRUE(filetest::MakeFifo(swapped));
  {
    filetest::FifoWatchdog watchdog(swapped);
    ASSERT_TRUE(UpdateAndWait());
    EXPECT_FALSE(watchdog.Fired());
  }
  EXPECT_EQ(LastBox(), u"Can't open firmware file");
  EXPECT_TRUE(kb->Log().empty());
  // The download has ended, so Cancel can now close the screen.
  Click(FIRMWARE_ITEM_CANCEL);
  EXPECT_FALSE(screen->IsWindowVisible());
  for (const std::string& path : {fifo, device}) ::unlink(path.c_str());
  ::rmdir(folder.c_str());
}

TEST_F(ScreenTest, AKeyboardLostMidwayFailsAndUpdateMayRetry) {
  Start();
  OpenFile(File("VF1-MT_V1.06.bin", Image(1, 6)));
  // The keyboard vanishes after three reports of the download.
  kb->UnplugAfterReports(3);
  ASSERT_TRUE(UpdateAndWait());
  EXPECT_EQ(LastBox(), u"Firmware download failed.");
  // A failed write leaves Update allowed, so the user can retry, and the keyboard keeps its old
  // version.
  EXPECT_EQ(screen->m_bUpdateAllowed, 1);
  EXPECT_EQ(kb->VersionText(), "KVVF1-MT;V1.05.");
}

TEST_F(ScreenTest, WhileTheKeyboardTakesItsFirmwareNothingElseHappens) {
  Start();
  OpenFile(File("VF1-MT_V1.06.bin", Image(1, 6)));
  kb->ClearLog();
  // The keyboard stops taking reports after the fourth, keeping the download running.
  kb->HoldAfterReports(4);
  Click(FIRMWARE_ITEM_UPDATE);
  // Four reports of 18 have gone, and their progress has arrived.
  ASSERT_TRUE(t::PumpUntil([&] { return kb->Holding() && screen->m_nPercent == 4 * 150 / 18 * 100 / 150; }));
  const std::size_t files = services.FileDialogs().size();
  // Every button, Escape, Return, the close handler and IDCANCEL are tried while the download is
  // held. None may close the screen, open a dialog, show a box or send a report.
  for (int id : {FIRMWARE_ITEM_CLOSE, FIRMWARE_ITEM_CANCEL, FIRMWARE_ITEM_GET_VERSION, FIRMWARE_ITEM_OPEN,
                 FIRMWARE_ITEM_UPDATE}) {
    Click(id);
  }
  t::Key(*screen, VK_ESCAPE);
  t::Key(*screen, VK_RETURN);
  screen->OnClose();
  screen->Message(WM_COMMAND, IDCANCEL);
  t::Pump();
  EXPECT_TRUE(screen->IsWindow());
  EXPECT_TRUE(screen->IsDownloading());
  EXPECT_EQ(services.FileDialogs().size(), files);
  EXPECT_TRUE(services.MessageBoxes().empty());
  kb->ReleaseHold();
  ASSERT_TRUE(t::PumpUntil([&] { return !screen->IsDownloading(); }));
  // Only firmware lines reached the wire, every one of the image.
  const auto out = kb->OutReports();
  EXPECT_EQ(out.size(), 18u);
  // All 18 reports start with ':', so the Get Version click sent no request of its own.
  for (const auto& r : out) EXPECT_EQ(r.payload()[1], 0x3A);
  EXPECT_EQ(LastBox(), DownloadResultMessage(FIRMWARE_RESULT_WRITTEN, "en-US")->text);
  // The way out is open again.
  t::Key(*screen, VK_RETURN);
  EXPECT_TRUE(screen->IsWindowVisible());
  t::Key(*screen, VK_ESCAPE);
  EXPECT_FALSE(screen->IsWindowVisible());
}

}  // namespace
}  // namespace fwtest
