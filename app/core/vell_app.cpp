#include "app/core/vell_app.h"

#include <filesystem>

#include "app/core/app_data.h"
#include "app/core/dialog_keyboard_search.h"
#include "app/core/keyboard_search_layout.h"
#include "app/core/language_choice.h"
#include "app/core/language.h"
#include "app/core/messages.h"
#include "app/core/skin_item.h"
#include "platform/application.h"
#include "platform/core/allocator.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/fonts.h"
#include "platform/services/dialogs.h"
#include "platform/services/shell.h"
#include "platform/toolkit_language.h"

// Built before theAppData (which has the default, later priority) and so
// destroyed after it: the device closes before the shared resources go.
__attribute__((init_priority(1000))) CVellApp theApp;

// The product's name, not the program file's ("korvane", "korvane-demo"). The
// heap's thresholds are held from here on, before the toolkit starts.
CVellApp::CVellApp() {
  platform::SetAppName(MESSAGE_CAPTION);
  platform::HoldHeapThresholds();
}

int SharedFont::PixelHeight() const { return IsCreated() ? platform::FontPixelHeight(index) : 0; }

void UseLanguage(const std::string& code) {
  theAppData.m_strLanguage = code;
  platform::SetToolkitLanguage(ToolkitLocaleOf(code));
}

int SharedFontIndex(int fontSize) {
  const SharedFont& font = theApp.m_fonts[static_cast<std::size_t>(SkinFontIndex(fontSize))];
  // Before start-up has made the fonts, the platform's table stands in.
  return font.IsCreated() ? font.index : platform::ClampFontIndex(fontSize);
}

namespace {

platform::Picture Load(const platform::ResourceLibrary& library, int id) {
  return id > 0 ? library.LoadBitmap(id) : platform::Picture();
}

}  // namespace

int RetryDeviceDetection(CVellHWI& hwi, const std::function<bool(std::uint32_t ms)>& pause) {
  int deviceType = 0;
  for (int retry = 0; retry < DETECT_RETRIES && deviceType == 0; ++retry) {
    deviceType = hwi.DetectDeviceType();
    if (!pause(DETECT_PAUSE_MS)) break;
  }
  return deviceType;
}

bool CVellApp::SearchForKeyboard() {
  m_hbmKeyboardSearch = Load(m_hResDll, KEYBOARD_SEARCH_PICTURE_ID);
  m_hbmKeyboardSearchHover = Load(m_hResDll, KEYBOARD_SEARCH_HOVER_PICTURE_ID);
  // The window's size follows the screen as every screen's does; the main
  // window computes the scale again for itself.
  theAppData.m_fScale = UiScaleForScreenHeight(platform::GetScreenSize().cy);
  int result = IDCANCEL;
  {
    CVellDialogKeyboardSearch window;
    result = window.DoModal();
  }
  m_hbmKeyboardSearch = {};
  m_hbmKeyboardSearchHover = {};
  return result != IDCANCEL;
}

void CVellApp::LoadSkins(int deviceType) {
  m_hResDll = platform::ResourceLibrary::LoadFirst(SkinPlaces());
  LoadSkins(m_hResDll, deviceType);
}

std::vector<std::string> CVellApp::SkinPlaces() const {
  if (!m_skinPlaces.empty()) return m_skinPlaces;
  return SkinLibraryPlaces(platform::ProgramDir());
}

std::vector<std::string> SkinLibraryPlaces(const std::string& programDir) {
  const std::string file = "Korvane RES.res";
  // The program's folder is the resolved one (/proc/self/exe), so ".." may
  // be taken away by spelling.
  const std::filesystem::path installed =
      std::filesystem::path(programDir + KORVANE_DATADIR_FROM_BINDIR + "/" + file).lexically_normal();
  return {programDir + file, installed.string()};
}

std::u16string SkinsMissingText(const std::string& language, const std::vector<std::string>& places) {
  std::u16string text;
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: text = u"找不到皮肤图片。已查找："; break;
    case TextLanguage::English: text = u"The skin pictures were not found. Looked for:"; break;
    case TextLanguage::Korean: text = u"스킨 그림을 찾을 수 없습니다. 찾아본 곳:"; break;
  }
  for (const std::string& place : places) text += u"\n" + platform::Utf8ToWide(place);
  return text;
}

void CVellApp::LoadSkins(const platform::ResourceLibrary& library, int deviceType) {
  const std::array<int, SKIN_PICTURE_COUNT> ids = SkinPictureIds::ForDeviceType(deviceType).All();
  const std::array<platform::Picture*, SKIN_PICTURE_COUNT> pictures = SkinPictures();
  for (std::size_t i = 0; i < pictures.size(); ++i) *pictures[i] = Load(library, ids[i]);
}

std::array<platform::Picture*, SKIN_PICTURE_COUNT> CVellApp::SkinPictures() {
  auto& k = m_hbmKeyMapPage;
  auto all = std::to_array<platform::Picture*>({
      &m_hbmMain, &m_hbmMainHover, &m_hbmMainSelected,
      &k[0][0], &k[0][1], &k[0][2], &k[1][0], &k[1][1], &k[1][2], &k[2][0], &k[2][1], &k[2][2],
      &k[3][0], &k[3][1], &k[3][2], &k[4][0], &k[4][1], &k[4][2], &k[5][0], &k[5][1], &k[5][2],
      &k[6][0], &k[6][1], &k[6][2],
      &m_hbmFirmware, &m_hbmFirmwareHover, &m_hbmFirmwareBar,
      &m_hbmBkLight, &m_hbmBkLightHover, &m_hbmBkLightSelected,
      &m_hbmScrollBar,
      &m_hbmProgress, &m_hbmProgressHover, &m_hbmProgressBar,
      &m_hbmMultiSelect, &m_hbmMultiSelectHighlight, &m_hbmMultiSelectSelected,
      &m_hbmVirtual, &m_hbmVirtualHover, &m_hbmVirtualSelected,
      &m_hbmTrigger, &m_hbmTriggerHighlight, &m_hbmTriggerSelected,
      &m_hbmTriggerSet, &m_hbmTriggerSetHover, &m_hbmTriggerSetSelected,
      &m_hbmTrack, &m_hbmTrackHover, &m_hbmTrackSelected,
  });
  static_assert(std::tuple_size_v<decltype(all)> == SKIN_PICTURE_COUNT, "one entry per picture member");
  return all;
}

void CVellApp::CreateBrushAndFonts() {
  m_brBlack = {true, RGB(0, 0, 0)};
  for (int k = 0; k < SHARED_FONT_COUNT; ++k) m_fonts[static_cast<std::size_t>(k)].index = k;
}

void CVellApp::ReleaseSkins() {
  for (platform::Picture* p : SkinPictures()) *p = {};
  m_hResDll.Free();
}

void CVellApp::RunMainWindow() {
  if (!m_mainWindowFactory) return;
  std::unique_ptr<platform::Window> main = m_mainWindowFactory();
  if (!main) return;
  m_pMainWnd = main.get();
  main->DoModal();  // its result is ignored: the program ends either way
  m_pMainWnd = nullptr;
}

BOOL CVellApp::InitInstance() {
  // Common controls, the registry key name, restart and shell managers have
  // no counterpart here. The language first: everything start-up shows,
  // from its first frame on, speaks it.
  theAppData.InitKeyTables();
  UseLanguage(StartLanguage());
  theAppData.m_nDeviceType = theAppData.m_hwi.DetectDeviceType();
  m_hResDll = platform::ResourceLibrary::LoadFirst(SkinPlaces());
  // Without its pictures no screen can be drawn, nor waited for.
  if (!m_hResDll.IsLoaded()) {
    platform::AppMessageBox(SkinsMissingText(theAppData.m_strLanguage, SkinPlaces()), MB_OK | MB_ICONERROR);
    return FALSE;
  }
  CreateBrushAndFonts();
  // A search the user ended ends the program, with nothing more to say.
  if (theAppData.m_nDeviceType == 0 && !SearchForKeyboard()) {
    ReleaseSkins();
    return FALSE;
  }
  LoadSkins(m_hResDll, theAppData.m_nDeviceType);
  RunMainWindow();
  ReleaseSkins();
  return FALSE;
}
