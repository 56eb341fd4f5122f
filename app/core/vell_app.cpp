#include "app/core/vell_app.h"

#include "app/core/app_data.h"
#include "app/core/skin_item.h"
#include "platform/core/clock.h"
#include "platform/fonts.h"

// Built before theAppData (which has the default, later priority) and so
// destroyed after it: the device closes before the shared resources go.
__attribute__((init_priority(1000))) CVellApp theApp;

int SharedFont::PixelHeight() const { return IsCreated() ? platform::FontPixelHeight(index) : 0; }

int SharedFontIndex(int fontSize) {
  const SharedFont& font = theApp.m_fonts[static_cast<std::size_t>(SkinFontIndex(fontSize))];
  // Before start-up has made the fonts, the platform's table stands in.
  return font.IsCreated() ? font.index : platform::ClampFontIndex(fontSize);
}

namespace {

platform::Picture Load(const platform::ResourceLibrary& library, int id) {
  return id > 0 ? library.LoadBitmap(id) : platform::Picture();
}

void Load3(const platform::ResourceLibrary& library, const std::array<int, 3>& ids, platform::Picture& a,
           platform::Picture& b, platform::Picture& c) {
  a = Load(library, ids[0]);
  b = Load(library, ids[1]);
  c = Load(library, ids[2]);
}

}  // namespace

void CVellApp::DetectDeviceType() {
  // One call; while it finds nothing, up to eleven more, each followed by a
  // pause (also the one that finds the keyboard).
  theAppData.m_nDeviceType = theAppData.m_hwi.DetectDeviceType();
  for (int retry = 0; retry < DETECT_RETRIES && theAppData.m_nDeviceType == 0; ++retry) {
    theAppData.m_nDeviceType = theAppData.m_hwi.DetectDeviceType();
    platform::Sleep(DETECT_PAUSE_MS);
  }
}

void CVellApp::LoadSkins(int deviceType) {
  m_hResDll = platform::ResourceLibrary::Load("Korvane RES");
  LoadSkins(m_hResDll, deviceType);
}

void CVellApp::LoadSkins(const platform::ResourceLibrary& library, int deviceType) {
  const SkinPictureIds ids = SkinPictureIds::ForDeviceType(deviceType);
  Load3(library, ids.main, m_hbmMain, m_hbmMainHover, m_hbmMainSelected);
  for (std::size_t p = 0; p < m_hbmKeyMapPage.size(); ++p) {
    for (std::size_t j = 0; j < 3; ++j) m_hbmKeyMapPage[p][j] = Load(library, ids.keyMapPage[p][j]);
  }
  Load3(library, ids.firmware, m_hbmFirmware, m_hbmFirmwareHover, m_hbmFirmwareBar);
  Load3(library, ids.bkLight, m_hbmBkLight, m_hbmBkLightHover, m_hbmBkLightSelected);
  Load3(library, ids.multiSelect, m_hbmMultiSelect, m_hbmMultiSelectHighlight, m_hbmMultiSelectSelected);
  m_hbmScrollBar = Load(library, ids.scrollBar);
  Load3(library, ids.progress, m_hbmProgress, m_hbmProgressHover, m_hbmProgressBar);
  Load3(library, ids.virtualKeyboard, m_hbmVirtual, m_hbmVirtualHover, m_hbmVirtualSelected);
  Load3(library, ids.triggerSet, m_hbmTriggerSet, m_hbmTriggerSetHover, m_hbmTriggerSetSelected);
  Load3(library, ids.trigger, m_hbmTrigger, m_hbmTriggerHighlight, m_hbmTriggerSelected);
  Load3(library, ids.track, m_hbmTrack, m_hbmTrackHover, m_hbmTrackSelected);
}

void CVellApp::CreateBrushAndFonts() {
  m_brBlack = {true, RGB(0, 0, 0)};
  for (int k = 0; k < SHARED_FONT_COUNT; ++k) m_fonts[static_cast<std::size_t>(k)].index = k;
}

void CVellApp::ReleaseSkins() {
  for (platform::Picture* p : {&m_hbmMain, &m_hbmMainHover, &m_hbmMainSelected}) *p = {};
  for (auto& page : m_hbmKeyMapPage) page.fill({});
  for (platform::Picture* p :
       {&m_hbmFirmware, &m_hbmFirmwareHover, &m_hbmFirmwareBar, &m_hbmBkLight, &m_hbmBkLightHover,
        &m_hbmBkLightSelected, &m_hbmScrollBar, &m_hbmProgress, &m_hbmProgressHover, &m_hbmProgressBar,
        &m_hbmMultiSelect, &m_hbmMultiSelectHighlight, &m_hbmMultiSelectSelected, &m_hbmVirtual,
        &m_hbmVirtualHover, &m_hbmVirtualSelected, &m_hbmTrigger, &m_hbmTriggerHighlight, &m_hbmTriggerSelected,
        &m_hbmTriggerSet, &m_hbmTriggerSetHover, &m_hbmTriggerSetSelected, &m_hbmTrack, &m_hbmTrackHover,
        &m_hbmTrackSelected}) {
    *p = {};
  }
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
  // no counterpart here.
  DetectDeviceType();
  LoadSkins(theAppData.m_nDeviceType);
  CreateBrushAndFonts();
  theAppData.InitKeyTables();
  RunMainWindow();
  ReleaseSkins();
  return FALSE;
}
