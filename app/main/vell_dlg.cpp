#include "app/main/vell_dlg.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/backlight/dialog_bk_light_settings.h"
#include "app/core/app_data.h"
#include "app/core/decimal.h"
#include "app/core/dialog_progress.h"
#include "app/core/keyboard_access.h"
#include "app/core/language.h"
#include "app/core/language_choice.h"
#include "app/core/manual.h"
#include "app/core/profile.h"
#include "app/core/profile_folder.h"
#include "app/core/vell_app.h"
#include "app/firmware/dialog_firmware_update.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/main/main_window_layout.h"
#include "app/trigger/dialog_trigger.h"
#include "hwi/DeviceIds.h"
#include "platform/core/clock.h"
#include "platform/core/codepage.h"
#include "platform/services/desktop.h"
#include "platform/services/device_notify.h"
#include "platform/services/dialogs.h"
#include "platform/services/menu.h"
#include "platform/services/mouse.h"
#include "platform/services/shell.h"
#include "platform/services/tray.h"
#include "platform/skin.h"

namespace {

constexpr CSkinDialog::WindowButton kMainWindowButtons[] = {{ITEM_TO_TRAY, CSkinDialog::ItemWord::ToTray},
                                                            {ITEM_HELP, CSkinDialog::ItemWord::Help},
                                                            {ITEM_EXIT, CSkinDialog::ItemWord::Close}};

CSkinDialog::SkinStyle MainStyle() {
  CSkinDialog::SkinStyle style;
  style.windowButtons = kMainWindowButtons;
  style.colorKey = MAIN_COLOR_KEY;
  style.fixedTitle = MESSAGE_CAPTION;
  style.prepareAhead = true;  // the program's first frame
  return style;
}

// The info panel's header, by language code, down to the caption of the
// counter that a key's count follows; other codes have none.
std::u16string InfoCounterCaption(const std::string& language) {
  if (language == LANG_CHINESE) return u"敲击次数：";
  if (language == LANG_ENGLISH) return u"Counter: ";
  if (language == LANG_KOREAN) return u"입력 횟수：";
  return {};
}

std::u16string InfoHeader(const std::string& language, const std::u16string& most, const std::u16string& least) {
  std::u16string top;
  if (language == LANG_CHINESE) {
    top = u"Korvane 编程软件 [版本 1.1.13]\r\n\r\n高频键：" + most + u" 低频键：" + least;
  } else if (language == LANG_ENGLISH) {
    top = u"Korvane Programming Software [Ver. 1.1.13]\r\n\r\nHighest: " + most + u" Lowest: " + least;
  } else if (language == LANG_KOREAN) {
    top = u"Korvane 설정 프로그램 [Ver. 1.1.13]\r\n\r\n사용 빈도가 가장 높은 키：" + most +
          u" 사용 빈도가 가장 낮은 키：" + least;
  } else {
    return {};
  }
  return top + u"\r\n" + InfoCounterCaption(language);
}

std::u16string InfoLayerLines(const std::string& language, const std::u16string& mode0, const std::u16string& text0,
                              const std::u16string& mode1, const std::u16string& text1) {
  if (language == LANG_CHINESE) {
    return u"\r\n\r\n顶层键：" + mode0 + u" " + text0 + u"\r\n\r\nFN组合键：" + mode1 + u" " + text1 + u"\r\n";
  }
  if (language == LANG_ENGLISH) {
    return u"\r\n\r\nTop layer Key: " + mode0 + u" " + text0 + u"\r\n\r\nFn layer Key: " + mode1 + u" " + text1 +
           u"\r\n";
  }
  if (language == LANG_KOREAN) {
    return u"\r\n\r\n기본키 설정：" + mode0 + u" " + text0 + u"\r\n\r\nFN조합키：" + mode1 + u" " + text1 + u"\r\n";
  }
  return {};
}

int ModeAt(int keyIndex, int level) {
  const int slot = keyIndex * 2 + level;
  if (keyIndex < 0 || !IsValidSlot(slot)) return KEYMODE_NONE;
  return theAppData.m_nMode[static_cast<std::size_t>(slot)];
}

}  // namespace

std::u16string ExitNotWrittenQuestion(const std::string& language) {
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: return u"配置未写入，是否继续退出?";
    case TextLanguage::English: return u"Configuration don't be writted,continue to exit?";
    case TextLanguage::Korean: break;
  }
  return u"해당 설정을 저장하지 않고 종료하시겠습니까?";
}

std::u16string OpenNotWrittenQuestion(const std::string& language) {
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: return u"配置未写入，是否继续打开配置文件?";
    case TextLanguage::English: return u"Configuration not written, open the profile anyway?";
    case TextLanguage::Korean: break;
  }
  return u"해당 설정을 저장하지 않고 프로필을 여시겠습니까?";
}

std::u16string ExitSaveQuestion(const std::string& language) {
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: return u"是否保存按键配置文件?";
    case TextLanguage::English: return u"Save configuration file of key?";
    case TextLanguage::Korean: break;
  }
  return u"설정한 키를 저장하시겠습니까?";
}

CVellDlg::CVellDlg() : CSkinDialog(MAIN_ITEM_COUNT, MainStyle()) {
  SetSkinPictures(&theApp.m_hbmMain, &theApp.m_hbmMainHover, &theApp.m_hbmMainSelected);
  m_hIcon = theApp.m_hResDll.IsLoaded() ? theApp.m_hResDll.LoadIcon(IDR_MAINFRAME) : platform::Picture();
}

CVellDlg::~CVellDlg() {
  // Gone while this is still a CVellDlg, so that OnDestroy takes the tray
  // icon and the device notices along.
  if (IsWindow()) DestroyWindow();
}

int CVellDlg::ScreenHeight() const { return platform::GetScreenSize().cy; }

void CVellDlg::BuildLayout82() { BuildMainLayout82(m_skinItems, theAppData.m_nDeviceType); }
void CVellDlg::BuildLayout108() { BuildMainLayout108(m_skinItems); }
void CVellDlg::BuildLayout87() { BuildMainLayout87(m_skinItems); }
void CVellDlg::BuildLayout68() { BuildMainLayout68(m_skinItems); }
void CVellDlg::BuildLayout99() { BuildMainLayout99(m_skinItems); }

int CVellDlg::FindItemById(int id) const {
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    if (m_skinItems[i].m_nId == id) return static_cast<int>(i);
  }
  return -1;
}

int CVellDlg::Box(const std::u16string& text, UINT type) {
  return platform::MessageBox(GetSafeHwnd(), text, MESSAGE_CAPTION, type);
}

// ---------------------------------------------------------------------------
// Start-up

bool CVellDlg::CheckKeyboard() {
  const KeyboardCheck check = OpenCheckedKeyboard(theAppData);
  if (check == KeyboardCheck::Ready) return true;
  const std::u16string text = KeyboardCheckText(check, theAppData.m_strLanguage, theAppData.m_hwi.GetKeyboardNode());
  // A keyboard that is there but refused says why also where the program was
  // started from: the user can mend that.
  if (check == KeyboardCheck::Denied || check == KeyboardCheck::InUse) WriteToStandardError(text);
  platform::AppMessageBox(text, MB_OK, KeyboardCommandLines(text));
  return false;
}

bool CVellDlg::OnInitDialog() {
  if (!CheckKeyboard()) {
    EndDialog(IDOK);
    return true;
  }
  if (!m_hIcon.IsNull()) SetIcon(m_hIcon);
  theAppData.m_fScale = UiScaleForScreenHeight(ScreenHeight());
  // Colour key, size and place, the family's layout, the records scaled;
  // then OnSkinInit.
  return CSkinDialog::OnInitDialog();
}

void CVellDlg::BuildLayout() {
  const int type = theAppData.m_nDeviceType;
  if (type < 10) {
    BuildLayout82();
  } else if (type < 20) {
    BuildLayout108();
  } else if (type < 30) {
    BuildLayout87();
  } else if (type < 40) {
    BuildLayout68();
  } else if (type < 50) {
    BuildLayout99();
  }
}

void CVellDlg::OnSkinInit() {
  const double s = Scale();
  static constexpr LanguageTexts kInfoPanel{u"정보 패널", u"信息面板", u"Information panel"};
  CreateEdit(m_editInfo, platform::ES_MULTILINE | platform::ES_READONLY | platform::ES_AUTOVSCROLL,
             platform::ScaleRect(MAIN_INFO_PANEL, s),
             [] { return std::u16string(kInfoPanel.In(theAppData.m_strLanguage)); });
  m_editInfo.SetFont(platform::TruncToInt(13 * s));
  m_editInfo.SetColors(RGB(255, 111, 0), theApp.m_brBlack.colour);
  // A read-only panel never shows a text cursor.
  m_editInfo.HideCaret(true);
  m_editInfo.OnSetFocus([this] { m_editInfo.HideCaret(true); });

  const int topLabel = FindItemById(ITEM_LABEL_LAYER_TOP);
  const int topButton = FindItemById(ITEM_LAYER_TOP);
  if (topLabel >= 0) m_skinItems[static_cast<std::size_t>(topLabel)].m_bSelected = 1;
  if (topButton >= 0) m_skinItems[static_cast<std::size_t>(topButton)].m_bSelected = 1;
  theAppData.m_nLevel = LAYER_BASE;
  theAppData.ResetToDefaults();
  theAppData.m_bNotWritten = FALSE;
  theAppData.m_bBusy = FALSE;

  m_nid.owner = GetSafeHwnd();
  m_nid.id = IDR_MAINFRAME;
  m_nid.callbackMessage = WM_TRAY_NOTIFY;
  m_nid.tip = MESSAGE_CAPTION;

  for (std::size_t m = 0; m < m_crMarker.size(); ++m) m_crMarker[m] = MAIN_MARKER_COLOURS[m];

  platform::RegisterDeviceNotification(GetSafeHwnd());
  DragAcceptFiles(true);
}

namespace {

// The command line's profile, given before the main window exists.
std::u16string g_profileForMainWindow;

}  // namespace

void CVellDlg::OnFirstFrameShown() {
  m_bFirstFrameShown = true;
  if (m_bFrontWanted) BringToFront();
  // One a later start handed on meanwhile is newer than the command line's.
  std::u16string commandLine = std::exchange(g_profileForMainWindow, {});
  if (m_waitingProfile.empty()) m_waitingProfile = std::move(commandLine);
  // Not inside the frame: its message may need a box.
  if (!m_waitingProfile.empty()) RunWhenIdle([this] { OpenWaitingProfile(); });
  std::function<void()> work = std::move(theApp.m_afterFirstFrame);
  theApp.m_afterFirstFrame = nullptr;
  if (work) work();
}

void CVellDlg::BringToFront() {
  // Not yet shown (start-up's keyboard checks may still be asking): showing
  // it now would show it unfinished, or one that is about to end.
  if (!m_bFirstFrameShown) {
    m_bFrontWanted = true;
    return;
  }
  m_bFrontWanted = false;
  if (m_bInTray) {
    platform::ShowFromTray(*this, m_nid);
    m_bInTray = false;
  } else {
    ShowWindow();  // un-minimised too
  }
  SetForegroundWindow();
  OnBroughtToFront();
}

void CVellDlg::KeepChosenLanguage() {
  if (!m_bLanguageToKeep) return;
  m_bLanguageToKeep = false;
  // One that cannot be kept still holds for this run.
  KeepLanguage(KeptLanguagePath(), theAppData.m_strLanguage);
}

void CVellDlg::OnDestroy() {
  // A language chosen right before the end is kept all the same.
  KeepChosenLanguage();
  // Whichever way the window goes, its tray icon goes with it.
  if (m_nid.owner) platform::TrayRemove(m_nid);
  m_bInTray = false;
  platform::UnregisterDeviceNotification(GetSafeHwnd());
  // An opener still running is no longer waited for.
  m_manualOpening.Stop();
}

// ---------------------------------------------------------------------------
// Painting

void CVellDlg::OnPaint(platform::Painter& painter) {
  if (IsIconic()) return;
  // A key with any assignment on the current layer shows the selected picture.
  for (SkinItem& item : m_skinItems) {
    if (item.m_nId >= ITEM_KEY_BASE + 1) item.m_bSelected = ModeAt(item.m_nKeyIndex, theAppData.m_nLevel) > 0;
  }
  CSkinDialog::OnPaint(painter);
}

void CVellDlg::DrawItemInPicture(platform::Painter& memory, const SkinItem& item, int) {
  if (item.m_nKeyIndex <= 0) return;
  const int mode = ModeAt(item.m_nKeyIndex, theAppData.m_nLevel);
  if (mode <= KEYMODE_SINGLE || mode >= KEYMODE_COUNT) return;
  // A bar 4 pixels high and about 14 wide, centred on the key's bottom edge.
  const double s = Scale();
  const int w = platform::TruncToInt((item.m_rect.right - item.m_rect.left) / s);
  const int x = (w - 14) / 2;
  const int bottom = platform::TruncToInt(item.m_rect.bottom / s);
  const RECT bar{platform::TruncToInt(item.m_rect.left / s) + x, bottom - 4,
                 platform::TruncToInt(item.m_rect.right / s) - x, bottom};
  const COLORREF colour = m_crMarker[static_cast<std::size_t>(mode)];
  memory.Rectangle(bar, colour, colour);
}

void CVellDlg::DrawOverStretch(platform::Painter&) { UpdateInfoPanel(); }

std::u16string CVellDlg::KeyInfoText(int keyIndex) const {
  const std::string& language = theAppData.m_strLanguage;
  std::u16string text;
  const int k = keyIndex;
  if (k >= 0 && k < KEY_ARRAY_SIZE && theAppData.m_nPressCount[static_cast<std::size_t>(k)] >= 0) {
    text += DecimalText(theAppData.m_nPressCount[static_cast<std::size_t>(k)]);
  }
  return text + InfoLayerLines(language, theAppData.GetModeName(ModeAt(k, 0), language),
                               theAppData.GetAssignmentText(k, 0), theAppData.GetModeName(ModeAt(k, 1), language),
                               theAppData.GetAssignmentText(k, 1));
}

std::u16string CVellDlg::BuildInfoText() const {
  const int n = KeyCountOfDeviceType(theAppData.m_nDeviceType);
  // Most and least pressed key: English names whatever the language.
  const auto nameOf = [&](int k) -> std::u16string {
    if (k < 1 || k > n) return u"     ";
    for (const SkinItem& item : m_skinItems) {
      if (item.m_nKeyIndex == k) return SkinText(item.m_mapCaption, LANG_ENGLISH) + u" ";
    }
    return u" ";
  };
  std::u16string text = InfoHeader(theAppData.m_strLanguage, nameOf(theAppData.m_nMostPressedKey),
                                   nameOf(theAppData.m_nLeastPressedKey));
  bool underPointer = false;
  for (const SkinItem& item : m_skinItems) {
    if (item.m_nId < ITEM_KEY_BASE + 1 || !PtInRect(item.m_rect, m_ptMouse)) continue;
    underPointer = true;
    text += KeyInfoText(item.m_nKeyIndex);
  }
  // The pointer wins; without it on a key, the key the keyboard is on shows
  // as a hovered one does, while its ring shows where that is.
  const int focused = FocusedIndex();
  if (!underPointer && FocusRingShown() && focused >= 0) {
    const SkinItem& item = m_skinItems[static_cast<std::size_t>(focused)];
    if (item.m_nId >= ITEM_KEY_BASE + 1) text += KeyInfoText(item.m_nKeyIndex);
  }
  return text;
}

std::u16string CVellDlg::AccessibleDescriptionOf(const SkinItem& item, int) const {
  if (item.m_nKeyIndex <= 0) return {};
  // The panel's lines for the key, read with it: its count after the
  // counter's caption (when read), then both layers; no blank lines.
  const std::u16string text = KeyInfoText(item.m_nKeyIndex);
  std::u16string lines;
  std::size_t from = 0;
  for (bool first = true; from <= text.size(); first = false) {
    std::size_t end = text.find(u"\r\n", from);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(from, end - from);
    if (first && !line.empty()) line = InfoCounterCaption(theAppData.m_strLanguage) + line;
    if (!line.empty()) lines += (lines.empty() ? u"" : u"\n") + line;
    from = end + 2;
  }
  return lines;
}

void CVellDlg::UpdateInfoPanel() {
  if (!m_editInfo.IsCreated()) return;
  const std::u16string text = BuildInfoText();
  if (text != m_editInfo.GetText()) m_editInfo.SetText(text);
}

namespace {

// The profile dialogs start in the folder of the last profile opened or
// saved.
bool AskProfilePath(bool open, std::u16string* path) {
  platform::FileDialog dlg(open, u"pro", {}, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER,
                           MAIN_PROFILE_FILTER);
  dlg.StartIn(ReadKeptProfileFolder(KeptProfileFolderPath()));
  if (dlg.DoModal() != IDOK) return false;
  *path = dlg.GetPathName();
  return !path->empty();
}

// Where the next profile dialog starts; one that cannot be kept changes
// nothing else.
void KeepFolderOfProfile(const std::u16string& path) {
  KeepProfileFolder(KeptProfileFolderPath(), platform::WideToUtf8(path));
}

}  // namespace

// ---------------------------------------------------------------------------
// Commands

void CVellDlg::OnItemClick(int id, int index) {
  // Locked for a moment after a profile was opened.
  if (theAppData.m_bBusy) return;
  switch (id) {
    case ITEM_TRIGGER:
      RunScreen(ITEM_TRIGGER);
      Invalidate();
      break;
    case ITEM_LANGUAGE:
      if (theAppData.m_strLanguage == LANG_CHINESE) {
        UseLanguage(LANG_KOREAN);
      } else if (theAppData.m_strLanguage == LANG_ENGLISH) {
        UseLanguage(LANG_CHINESE);
      } else {
        UseLanguage(LANG_ENGLISH);
      }
      Invalidate();
      // Kept for the next start once the window shows the new language: the
      // durable write waits for the disk.
      m_bLanguageToKeep = true;
      RunWhenIdle([this] { KeepChosenLanguage(); });
      break;
    case ITEM_COUNTER:
      RunTransferJob(PROGRESS_READ_PRESS_COUNTER, false);
      Invalidate();
      break;
    case ITEM_HELP:
      ShowManual();
      break;
    case ITEM_TO_TRAY:
      m_bInTray = platform::HideToTray(*this, m_nid);
      break;
    case ITEM_EXIT:
      ExitFlow();
      break;
    case ITEM_SAVE:
      SaveProfileAs();
      Invalidate();
      break;
    case ITEM_OPEN: {
      std::u16string path;
      AskProfilePath(true, &path);
      OpenProfile(path);
      break;
    }
    case ITEM_DEFAULT:
      theAppData.ResetToDefaults();
      Invalidate();
      break;
    case ITEM_WRITE_KEYS:
      RunTransferJob(PROGRESS_WRITE_KEY_CONFIGURATION, true);
      break;
    case ITEM_WRITE_LIGHT:
      RunScreen(ITEM_WRITE_LIGHT);
      break;
    case ITEM_LOAD:
      RunTransferJob(PROGRESS_READ_KEY_DEFINITION, true);
      Invalidate();
      break;
    case ITEM_FIRMWARE:
      RunScreen(ITEM_FIRMWARE);
      break;
    case ITEM_LAYER_TOP:
      if (FindItemById(ITEM_LAYER_FN) < 0) {
        // The 82-key family has one layer button: it switches between the layers.
        SelectLevel(theAppData.m_nLevel == LAYER_BASE ? LAYER_FN : LAYER_BASE);
      } else if (!m_skinItems[static_cast<std::size_t>(index)].m_bSelected) {
        SelectLevel(LAYER_BASE);
      }
      break;
    case ITEM_LAYER_FN:
      if (!m_skinItems[static_cast<std::size_t>(index)].m_bSelected) SelectLevel(LAYER_FN);
      break;
    default:
      if (id > ITEM_KEY_BASE && index >= 0) {
        theAppData.m_nEditKeyIndex = m_skinItems[static_cast<std::size_t>(index)].m_nKeyIndex;
        if (RunScreen(id) == IDOK) theAppData.m_bNotWritten = TRUE;
        Invalidate();
      }
      break;
  }
}

std::string CVellDlg::ManualFile() const { return ManualPath(theAppData.m_strLanguage); }

void CVellDlg::ShowManual() {
  const std::string path = ManualFile();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    Box(ManualMissingText(theAppData.m_strLanguage, path), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_manualAsked = path;
  m_manualOpening.Open(GetSafeHwnd(), WM_MANUAL_OPENED, platform::Utf8ToWide(path));
}

void CVellDlg::OnManualOpened(bool shown) {
  // The page asked for, though the language may have changed since.
  if (!shown) Box(ManualNotShownText(theAppData.m_strLanguage, m_manualAsked), MB_OK | MB_ICONEXCLAMATION);
}

int CVellDlg::FocusGroup(const SkinItem& item, int index) const {
  if (item.m_nId == ITEM_LANGUAGE || item.m_nId == ITEM_LAYER_TOP || item.m_nId == ITEM_LAYER_FN) {
    return FOCUS_GROUP_COMMANDS + 1;
  }
  return CSkinDialog::FocusGroup(item, index);
}

int CVellDlg::RunScreen(int itemId) {
  switch (itemId) {
    case ITEM_TRIGGER: {
      VellDialogTrigger dlg;
      return dlg.DoModal();
    }
    case ITEM_WRITE_LIGHT: {
      CVellDialogBkLightSettings dlg;
      return dlg.DoModal();
    }
    case ITEM_FIRMWARE: {
      CVellDialogFirmwareUpdate dlg;
      dlg.SetDownloadEndHandler([this] {
        if (!m_bDeviceChangeDeferred) return;
        m_bDeviceChangeDeferred = false;
        OnDeviceChange();
      });
      m_pFirmwareScreen = &dlg;
      const int result = dlg.DoModal();
      m_pFirmwareScreen = nullptr;
      return result;
    }
    default: {
      CVellDialogKeyMapSettings dlg;
      return dlg.DoModal();
    }
  }
}

void CVellDlg::SelectLevel(int level) {
  theAppData.m_nLevel = level;
  const auto select = [this](int id, bool on) {
    const int i = FindItemById(id);
    if (i >= 0) m_skinItems[static_cast<std::size_t>(i)].m_bSelected = on ? 1 : 0;
  };
  select(ITEM_LAYER_TOP, level == LAYER_BASE);
  select(ITEM_LAYER_FN, level == LAYER_FN);
  select(ITEM_LABEL_LAYER_TOP, level == LAYER_BASE);
  select(ITEM_LABEL_LAYER_FN, level == LAYER_FN);
  Invalidate();
}

void CVellDlg::RunTransferJob(int job, bool sayDone) {
  CVellDialogProgress dlg;
  dlg.m_nMode = job;
  const int result = dlg.DoModal();
  // The keyboard went away meanwhile: the program is ending.
  if (platform::IsQuitting() || m_bDeviceLost) return;
  if (result != IDOK) {
    Box(MESSAGE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // After a write, and after reading the assignments back, the configuration
  // equals the keyboard's.
  if (job == PROGRESS_WRITE_KEY_CONFIGURATION || job == PROGRESS_READ_KEY_DEFINITION) {
    theAppData.m_bNotWritten = FALSE;
  }
  if (sayDone) Box(MAIN_TEXT_DONE, MB_OK | MB_ICONEXCLAMATION);
}

void CVellDlg::SaveProfileAs() {
  std::u16string path;
  if (!AskProfilePath(false, &path)) return;
  if (!theAppData.SaveProfile(path)) {
    Box(ProfileSaveFailedText(theAppData.m_strLanguage), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  KeepFolderOfProfile(path);
}

void CVellDlg::OpenProfile(const std::u16string& path) {
  if (!path.empty()) {
    if (theAppData.LoadProfile(path)) {
      KeepFolderOfProfile(path);
    } else {
      Box(ProfileOpenFailedText(theAppData.m_strLanguage), MB_OK | MB_ICONEXCLAMATION);
    }
  }
  Invalidate();
  // Clicks are ignored for a moment, also after a cancelled dialog.
  theAppData.m_bBusy = TRUE;
  m_clickLockEnd = platform::GetTickCount() + CLICK_LOCK_MS;
  SetTimer(TIMER_CLICK_LOCK, CLICK_LOCK_MS);
}

void CVellDlg::OpenProfileWhenFree(std::u16string path) {
  if (path.empty()) return;
  m_waitingProfile = std::move(path);
  if (m_bFirstFrameShown) RunWhenIdle([this] { OpenWaitingProfile(); });
}

void CVellDlg::OpenWaitingProfile() {
  if (m_waitingProfile.empty() || !IsWindow()) return;
  // A screen, box or dialog of the program's is open over the window: the
  // profile waits until the window is free again.
  if (!HasNothingOver()) {
    SetTimer(TIMER_PROFILE_WAITING, PROFILE_WAITING_POLL_MS);
    return;
  }
  KillTimer(TIMER_PROFILE_WAITING);
  const std::u16string path = std::exchange(m_waitingProfile, {});
  // Changes not yet written to the keyboard are not replaced unasked, as
  // the exit flow asks before they are lost; No keeps them and the file goes.
  if (theAppData.m_bNotWritten &&
      Box(OpenNotWrittenQuestion(theAppData.m_strLanguage), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  OpenProfile(path);
}

void CVellDlg::ExitFlow() {
  const std::string& language = theAppData.m_strLanguage;
  if (theAppData.m_bNotWritten &&
      Box(ExitNotWrittenQuestion(language), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  if (Box(ExitSaveQuestion(language), MB_YESNO | MB_ICONQUESTION) == IDYES) {
    std::u16string path;
    if (AskProfilePath(false, &path)) {
      Invalidate();
      // A profile that could not be saved keeps the program open, so that
      // nothing is lost.
      if (!theAppData.SaveProfile(path)) {
        Box(ProfileSaveFailedText(language), MB_OK | MB_ICONEXCLAMATION);
        return;
      }
      KeepFolderOfProfile(path);
    }
  }
  platform::TrayRemove(m_nid);
  m_bInTray = false;
  EndDialog(IDCANCEL);
}

void CVellDlg::OnTimer(UINT id) {
  if (id == TIMER_PROFILE_WAITING) return OpenWaitingProfile();
  if (id != TIMER_CLICK_LOCK) return;
  // The lock lasts its time on the program's clock, however early the
  // timer comes.
  if (static_cast<std::int32_t>(platform::GetTickCount() - m_clickLockEnd) < 0) return;
  theAppData.m_bBusy = FALSE;
  KillTimer(TIMER_CLICK_LOCK);
}

LRESULT CVellDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TRAY_NOTIFY) {
    if (wParam != static_cast<WPARAM>(IDR_MAINFRAME)) return 1;
    OnTrayNotify(wParam, lParam);
    return 0;
  }
  if (msg == WM_DEVICECHANGE) {
    OnDeviceChange();
    return 0;
  }
  if (msg == WM_MANUAL_OPENED) {
    OnManualOpened(wParam != 0);
    return 0;
  }
  return CSkinDialog::OnMessage(msg, wParam, lParam);
}

void CVellDlg::OnTrayNotify(WPARAM, LPARAM mouseMessage) {
  if (mouseMessage == static_cast<LPARAM>(WM_LBUTTONDBLCLK)) {
    platform::ShowFromTray(*this, m_nid);
    m_bInTray = false;
  } else if (mouseMessage == static_cast<LPARAM>(WM_RBUTTONUP)) {
    // The one entry comes back as IDCANCEL: the exit flow.
    platform::PopupMenu menu;
    menu.Append(IDCANCEL, theAppData.m_strLanguage == LANG_CHINESE ? u"关闭" : u"Exit");
    POINT at;
    platform::GetCursorPos(&at);
    menu.Track(at, GetSafeHwnd());
  }
}

void CVellDlg::OnDeviceChange() {
  // One unplug brings several notices: the first that finds the keyboard
  // gone says so and quits; the rest are ignored.
  if (m_bDeviceLost) return;
  if (m_pFirmwareScreen && m_pFirmwareScreen->IsDownloading()) {
    m_bDeviceChangeDeferred = true;
    return;
  }
  if (theAppData.m_hwi.DetectDevice()) return;
  m_bDeviceLost = true;
  platform::AppMessageBox(MAIN_TEXT_NOT_CONNECTED, MB_OK);
  platform::TrayRemove(m_nid);
  m_bInTray = false;
  platform::QuitAll();
}

// ---------------------------------------------------------------------------

void InstallMainWindow() {
  theApp.m_mainWindowFactory = [] { return std::make_unique<CVellDlg>(); };
}

void BringMainWindowToFront() {
  if (auto* main = dynamic_cast<CVellDlg*>(theApp.m_pMainWnd)) main->BringToFront();
}

void OpenProfileInMainWindow(std::u16string path) {
  if (auto* main = dynamic_cast<CVellDlg*>(theApp.m_pMainWnd)) {
    main->OpenProfileWhenFree(std::move(path));
  } else {
    g_profileForMainWindow = std::move(path);
  }
}

int RunKorvane() {
  InstallMainWindow();
  theApp.InitInstance();
  return 0;
}
