#include "app/core/vell_app.h"

#include <cstdio>

#include "app/core/app_data.h"
#include "app/core/keyboard.h"
#include "app/core/skin_dialog.h"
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

struct MainIds {
  int type, bg, hover, selected;
};
constexpr MainIds kMainIds[] = {
    {1, 101, 102, 103},  {2, 146, 147, 145},  {3, 149, 150, 148},  {4, 155, 156, 154},  {5, 241, 242, 240},
    {11, 157, 165, 161}, {12, 158, 166, 162}, {13, 159, 167, 163}, {14, 160, 168, 164}, {15, 238, 239, 237},
    {21, 187, 191, 183}, {22, 188, 192, 184}, {23, 189, 193, 185}, {24, 190, 194, 186}, {25, 232, 233, 231},
    {26, 235, 236, 234}, {31, 207, 215, 211}, {32, 208, 216, 212}, {33, 209, 217, 213}, {34, 210, 218, 214},
    {41, 250, 254, 246}, {42, 251, 255, 247}, {43, 252, 256, 248}, {44, 253, 257, 249},
};

// Backlight and key-selection pictures, tested in this order.
struct LightIds {
  std::array<int, 3> bkLight, multiSelect;
};
LightIds LightIdsOf(int t) {
  if (t < 10) return {{131, 132, 133}, {142, 143, 144}};
  if (t == 14) return {{171, 175, 136}, {172, 176, 137}};
  if (t < 20) return {{169, 173, 134}, {170, 174, 135}};
  if (t == 24) return {{201, 205, 197}, {202, 206, 198}};
  if (t < 30) return {{199, 203, 195}, {200, 204, 196}};
  if (t == 34) return {{221, 229, 225}, {222, 230, 226}};
  if (t < 40) return {{219, 227, 223}, {220, 228, 224}};
  if (t == 44) return {{265, 269, 261}, {262, 266, 258}};
  if (t < 50) return {{263, 267, 259}, {264, 268, 260}};
  return {};
}

// Trigger screen and travel monitor pictures, by layout family.
struct FamilyIds {
  std::array<int, 3> trigger, track;
};
FamilyIds FamilyIdsOf(int t) {
  switch (FamilyOfDeviceType(t)) {
    case LayoutFamily::Keys82: return {{289, 290, 288}, {292, 293, 291}};
    case LayoutFamily::Keys108: return {{301, 302, 300}, {304, 305, 303}};
    case LayoutFamily::Keys87: return {{295, 296, 294}, {298, 299, 297}};
    case LayoutFamily::Keys68: return {{283, 284, 282}, {286, 287, 285}};
    case LayoutFamily::Keys99: return {{274, 275, 273}, {280, 281, 279}};
    case LayoutFamily::None: break;
  }
  return {};
}

platform::Picture Load(const platform::ResourceLibrary& library, int id) {
  return id > 0 ? library.LoadBitmap(id) : platform::Picture();
}

void Load3(const platform::ResourceLibrary& library, const std::array<int, 3>& ids, platform::Picture& a,
           platform::Picture& b, platform::Picture& c) {
  a = Load(library, ids[0]);
  b = Load(library, ids[1]);
  c = Load(library, ids[2]);
}

// Stands in for the main window until it exists: shows the main picture and
// ends on Esc or its close command.
class CStandInMainDlg : public CSkinDialog {
 public:
  CStandInMainDlg() : CSkinDialog(0, SkinStyle{}) {
    SetSkinPictures(&theApp.m_hbmMain, &theApp.m_hbmMainHover, &theApp.m_hbmMainSelected);
    if (theAppData.m_fScale <= 0.0f) theAppData.m_fScale = UiScaleForScreenHeight(platform::GetScreenSize().cy);
  }

 protected:
  void OnSkinInit() override {
    if (theApp.m_hbmMain.IsNull()) {
      std::fprintf(stderr, "Korvane: no supported keyboard was found.\n");
      EndDialog(IDCANCEL);
    }
  }
};

}  // namespace

SkinPictureIds SkinPictureIds::ForDeviceType(int deviceType) {
  SkinPictureIds ids;
  for (const MainIds& m : kMainIds) {
    if (m.type == deviceType) ids.main = {m.bg, m.hover, m.selected};
  }
  for (int p = 0; p < 7; ++p) {
    for (int j = 0; j < 3; ++j) {
      ids.keyMapPage[static_cast<std::size_t>(p)][static_cast<std::size_t>(j)] = 107 + 3 * p + j;
    }
  }
  ids.firmware = {128, 129, 130};
  const LightIds light = LightIdsOf(deviceType);
  ids.bkLight = light.bkLight;
  ids.multiSelect = light.multiSelect;
  ids.scrollBar = 138;
  ids.progress = {139, 140, 141};
  ids.virtualKeyboard = {244, 245, 243};
  ids.triggerSet = {277, 278, 276};
  const FamilyIds family = FamilyIdsOf(deviceType);
  ids.trigger = family.trigger;
  ids.track = family.track;
  return ids;
}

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
  std::unique_ptr<platform::Window> main =
      m_mainWindowFactory ? m_mainWindowFactory() : std::make_unique<CStandInMainDlg>();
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
