// The main window: checks the keyboard at start, shows the keyboard of the
// device's layout family with each key's assignment on the current layer,
// an info panel below it, and runs every command of the program: key
// editing, layer and language switch, the transfer jobs, profiles, help,
// the tray icon, the exit flow and the other screens. Its end ends the
// program.
#pragma once

#include <array>
#include <string>

#include "app/core/keyboard_check.h"
#include "app/core/messages.h"
#include "app/core/skin_dialog.h"
#include "platform/draw.h"
#include "platform/edit.h"
#include "platform/services/services.h"
#include "platform/services/shell.h"

// Timer that lifts the click lock after a profile was opened.
constexpr UINT TIMER_CLICK_LOCK = 1;
constexpr UINT CLICK_LOCK_MS = 500;
// Timer that looks, while a profile from outside waits, whether the window
// is free to open it.
constexpr UINT TIMER_PROFILE_WAITING = 2;
constexpr UINT PROFILE_WAITING_POLL_MS = 100;
// The application icon (resource 128), also the tray icon's id.
constexpr int IDR_MAINFRAME = 128;

// Texts of the main window's own message boxes. Those of its start-up
// check are in app/core/keyboard_check.h (a refused keyboard's in
// app/core/keyboard_access.h), as korvane-cli says them too; those several
// screens share in app/core/messages.h.
inline constexpr char16_t MAIN_TEXT_DONE[] = u"OK!!";
inline constexpr char16_t MAIN_PROFILE_FILTER[] = u"pro(*.pro)|*.pro|All Files(*.*)|*.*||";

// The exit flow's questions, by language code.
std::u16string ExitNotWrittenQuestion(const std::string& language);
// The question before a profile from outside (a later start, a drop)
// replaces changes not yet written to the keyboard.
std::u16string OpenNotWrittenQuestion(const std::string& language);
std::u16string ExitSaveQuestion(const std::string& language);

class CVellDialogFirmwareUpdate;

// The desktop's opener of the manual has ended: wParam 1 when it showed it.
inline constexpr UINT WM_MANUAL_OPENED = WM_USER + 110;

class CVellDlg : public CSkinDialog {
 public:
  CVellDlg();
  ~CVellDlg() override;

  // The family builders: the fixed items and keys of the main window.
  void BuildLayout82();
  void BuildLayout108();
  void BuildLayout87();
  void BuildLayout68();
  void BuildLayout99();

  // Index of the first record with this id; -1 when there is none.
  int FindItemById(int id) const;
  // The info panel's text for the current state and pointer position.
  std::u16string BuildInfoText() const;
  // What the panel adds for a key: its press count (when read) and its
  // assignment on both layers.
  std::u16string KeyInfoText(int keyIndex) const;
  std::u16string InfoPanelText() const { return m_editInfo.GetText(); }
  RECT InfoPanelRect() const { return m_editInfo.GetRect(); }

  platform::Picture m_hIcon;
  // Marker colour per key assignment mode.
  std::array<COLORREF, 9> m_crMarker{};
  // The tray icon, prepared at start, shown by the tray command.
  platform::TrayIconData m_nid;
  bool m_bInTray = false;

  // Another start of the program asked for this window: it comes back from
  // the tray or from being minimised, raised and active. Before its first
  // frame it is done as that frame shows.
  void BringToFront();
  // A profile from outside the open item (the command line, a later start,
  // a drop) opens as the open item opens the one its dialog chose: at once
  // when nothing of the program's is open over the window and its first
  // frame has shown, else once that is so; a later one replaces one still
  // waiting. Over changes not yet written to the keyboard it asks first
  // (OpenNotWrittenQuestion): No keeps them and drops the file.
  void OpenProfileWhenFree(std::u16string path);
  // The profile waiting to be opened; empty when none.
  const std::u16string& WaitingProfile() const { return m_waitingProfile; }

  // Openers of the manual still running (their answers not yet posted).
  int ManualOpeners() const { return m_manualOpening.Running(); }

 protected:
  // The screen height the UI scale is computed from.
  virtual int ScreenHeight() const;
  // Runs the screen an item opens (trigger, backlight, firmware, or the
  // key-settings screen for a key) modally and returns its result.
  virtual int RunScreen(int itemId);
  // The manual the help button shows: the page of the program's language
  // as it is now (ManualPath()).
  virtual std::string ManualFile() const;

  bool OnInitDialog() override;
  void BuildLayout() override;
  void OnSkinInit() override;
  void OnDestroy() override;
  void OnPaint(platform::Painter& painter) override;
  void DrawItemInPicture(platform::Painter& memory, const SkinItem& item, int index) override;
  void DrawOverStretch(platform::Painter& painter) override;
  void OnItemClick(int id, int index) override;
  // Assistive technology: roles and names the records do not carry.
  unsigned AccessibleStatesOf(const SkinItem& item, int index) const override;
  bool IsLayerSwitch(const SkinItem& item) const;
  std::u16string AccessibleNameOf(const SkinItem& item, int index) const override;
  // A key's: the lines the info panel shows for it.
  std::u16string AccessibleDescriptionOf(const SkinItem& item, int index) const override;
  // Tab order: the command row, then the language and layer switches, the
  // keys, the window's own buttons.
  int FocusGroup(const SkinItem& item, int index) const override;
  void OnFirstFrameShown() override;
  void OnTimer(UINT id) override;
  // The info panel follows the key the focus is on.
  void OnFocusRingMoved() override { UpdateInfoPanel(); }
  void OnDropFile(const std::u16string& path) override { OpenProfileWhenFree(path); }
  void OnCancel() override { ExitFlow(); }
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // After BringToFront has shown and raised the window.
  virtual void OnBroughtToFront() {}

 private:
  // Start-up's keyboard checks; false (after its message) ends the window.
  bool CheckKeyboard();
  void SelectLevel(int level);
  void RunTransferJob(int job, bool sayDone);
  void SaveProfileAs();
  // The open item after its dialog, and every other way a profile opens:
  // `path` loaded (an empty one: the dialog was cancelled), its message
  // when it cannot be read, the repaint and the click lock.
  void OpenProfile(const std::u16string& path);
  void OpenWaitingProfile();
  void ExitFlow();
  // The help button: the manual in the desktop's viewer, or a box naming
  // its path when it is missing or, once the opener has said so, no viewer
  // took it.
  void ShowManual();
  void OnManualOpened(bool shown);
  void OnTrayNotify(WPARAM id, LPARAM mouseMessage);
  void OnDeviceChange();
  int Box(const std::u16string& text, UINT type);
  void UpdateInfoPanel();
  // Keeps the language the user picked for the next start, once.
  void KeepChosenLanguage();

  platform::Edit m_editInfo;
  bool m_bDeviceLost = false;
  // The firmware screen while it runs: device-change notices that come
  // during its download wait until the result has been shown, so a keyboard
  // restarting after (or lost during) a download never ends the program
  // under a running worker.
  CVellDialogFirmwareUpdate* m_pFirmwareScreen = nullptr;
  bool m_bDeviceChangeDeferred = false;
  std::uint32_t m_clickLockEnd = 0;
  bool m_bFirstFrameShown = false;
  bool m_bFrontWanted = false;  // asked for before the first frame
  bool m_bLanguageToKeep = false;
  std::u16string m_waitingProfile;
  // The manual's openers, waited for off the window's thread.
  platform::ShellOpening m_manualOpening;
  // The page last handed to them.
  std::string m_manualAsked;
};

// Makes CVellDlg the main window that theApp runs.
void InstallMainWindow();
// BringToFront of the main window theApp runs; nothing while none runs.
void BringMainWindowToFront();
// OpenProfileWhenFree of the main window theApp runs; one given before that
// window exists (the command line's) waits for it.
void OpenProfileInMainWindow(std::u16string path);
// The program's start-up with the real main window, once the application
// exists and the HID backend is in place; returns the exit code.
int RunKorvane();
