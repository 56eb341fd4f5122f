// The application object: sets the language a start begins in, finds the
// keyboard's device type (with a window while it waits), loads every skin
// picture the screens draw (each decodes on its first use; without the
// library it says where it looked and ends), creates the shared brush and
// the 50 fonts, fills the key tables and runs the main window modally. Screens borrow its
// pictures and fonts; nothing in it changes once the main window runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/skin_ids.h"
#include "platform/core/types.h"
#include "platform/draw.h"
#include "platform/resources.h"
#include "platform/window.h"

// One of the 50 shared fonts: an index into the platform's font table, which
// the painter draws with. Index k has a character height of k pixels; font 0
// has the default height.
struct SharedFont {
  int index = -1;  // -1 until created
  bool IsCreated() const { return index >= 0; }
  int PixelHeight() const;
};

// A solid brush: a colour that screens fill with.
struct SolidBrush {
  bool created = false;
  COLORREF colour = 0;
};

constexpr int SHARED_FONT_COUNT = 50;
constexpr int DETECT_RETRIES = 11;
constexpr unsigned DETECT_PAUSE_MS = 1000;

class CVellApp {
 public:
  // Names the application: the caption of every box that has none of its own.
  // Holds the heap's thresholds for the process (platform/core/allocator.h).
  CVellApp();
  ~CVellApp() = default;
  CVellApp(const CVellApp&) = delete;
  CVellApp& operator=(const CVellApp&) = delete;

  // Runs the program: returns FALSE always, when the main window has ended.
  BOOL InitInstance();

  // The main window run by InitInstance: made by this factory, which the
  // program installs (app/main: InstallMainWindow) and tests replace.
  // Without one, InitInstance runs no window.
  using MainWindowFactory = std::function<std::unique_ptr<platform::Window>()>;
  MainWindowFactory m_mainWindowFactory;
  platform::Window* m_pMainWnd = nullptr;  // while it runs
  // Runs once, from the event loop, right after the main window's first
  // frame: what the program needs soon but that need not hold up that frame.
  std::function<void()> m_afterFirstFrame;

  // The steps of InitInstance, each usable alone.
  // When the first look found no keyboard: the looks that follow, with the
  // window that says what start-up waits for (CVellDialogKeyboardSearch),
  // from the library m_hResDll. The device type found is in theAppData;
  // false when the user ended the search.
  bool SearchForKeyboard();
  // Loads the library (from the first of SkinPlaces that has it) and every
  // picture of the device type; a missing library or id leaves that picture
  // null.
  void LoadSkins(int deviceType);
  // Where LoadSkins looks for the library, in order: m_skinPlaces when it
  // names any (tests), else SkinLibraryPlaces of the program's folder.
  std::vector<std::string> SkinPlaces() const;
  std::vector<std::string> m_skinPlaces;
  void LoadSkins(const platform::ResourceLibrary& library, int deviceType);
  void CreateBrushAndFonts();
  // Releases the pictures, then the library.
  void ReleaseSkins();
  // Every skin picture member, in declaration order, which is the order of
  // SkinPictureIds::All(): the one list that loading and releasing walk.
  std::array<platform::Picture*, SKIN_PICTURE_COUNT> SkinPictures();

  // --- shared resources, in declaration order ---
  platform::ResourceLibrary m_hResDll;
  platform::Picture m_hbmMain, m_hbmMainHover, m_hbmMainSelected;
  std::array<std::array<platform::Picture, 3>, 7> m_hbmKeyMapPage;
  platform::Picture m_hbmFirmware, m_hbmFirmwareHover, m_hbmFirmwareBar;
  platform::Picture m_hbmBkLight, m_hbmBkLightHover, m_hbmBkLightSelected;
  platform::Picture m_hbmScrollBar;
  platform::Picture m_hbmProgress, m_hbmProgressHover, m_hbmProgressBar;
  platform::Picture m_hbmMultiSelect, m_hbmMultiSelectHighlight, m_hbmMultiSelectSelected;
  platform::Picture m_hbmVirtual, m_hbmVirtualHover, m_hbmVirtualSelected;
  platform::Picture m_hbmTrigger, m_hbmTriggerHighlight, m_hbmTriggerSelected;
  platform::Picture m_hbmTriggerSet, m_hbmTriggerSetHover, m_hbmTriggerSetSelected;
  platform::Picture m_hbmTrack, m_hbmTrackHover, m_hbmTrackSelected;
  // The keyboard search window's background and hover: only while it runs.
  platform::Picture m_hbmKeyboardSearch, m_hbmKeyboardSearchHover;
  SolidBrush m_brBlack;
  std::array<SharedFont, SHARED_FONT_COUNT> m_fonts{};

 private:
  void RunMainWindow();
};

// The one application object. Built before theAppData and destroyed after
// it, so the device is closed before the shared resources go.
extern CVellApp theApp;

class CVellHWI;

// Makes `code` the program's language: theAppData's, and that of the
// toolkit's own words in its boxes and dialogs (platform/toolkit_language.h).
void UseLanguage(const std::string& code);

// The looks for a keyboard after a first that found none: up to
// DETECT_RETRIES calls of DetectDeviceType, each followed by `pause`
// (DETECT_PAUSE_MS, also after the one that finds the keyboard), until one
// finds a keyboard or `pause` returns false (the search was ended). The
// device type last found; 0 for none.
int RetryDeviceDetection(CVellHWI& hwi, const std::function<bool(std::uint32_t ms)>& pause);

// Where the program looks for its resource library "Korvane RES.res", in
// order: beside itself (in its build folder), then in the installed data
// folder ("../share/korvane/" from its own). `programDir` ends in '/'.
std::vector<std::string> SkinLibraryPlaces(const std::string& programDir);

// What start-up says when the library is in none of its places: that the
// pictures are missing and each place looked in, one a line.
std::u16string SkinsMissingText(const std::string& language, const std::vector<std::string>& places);

// The platform font index of a record's font size, clamped into the 50 fonts.
int SharedFontIndex(int fontSize);
