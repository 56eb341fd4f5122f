/*
 * Runs the firmware update screen on CSkinDialog. OnSkinInit points theAppData's notify window
 * here, builds the two read-only edits and reads the keyboard's version text once, keeping its
 * numbers for the checks. Open checks a chosen file's title and then its contents, and keeps it
 * only if both pass. Update checks the title's model again, hands the path to theAppData and
 * starts the worker. The worker's WM_HWI_PROGRESS posts redraw the strip, and WM_HWI_DONE joins
 * the worker and shows the result. m_bDownloading gates every button and Cancel from the start of
 * a download until its result has been shown.
 */
#include "app/firmware/dialog_firmware_update.h"

#include <array>

#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/core/vell_app.h"
#include "app/firmware/firmware_update_layout.h"
#include "app/firmware/firmware_writer.h"
#include "platform/services/dialogs.h"
#include "platform/skin.h"

namespace {

// The version text: the library writes at most 62 characters, so the
// buffer always ends with a NUL.
constexpr std::size_t kVersionBufferChars = 64;
constexpr char16_t kImageExtension[] = u"bin";
constexpr char16_t kImageFilter[] = u"bin(*.bin)|*.bin";

// The close item is the only window button, and it acts as Close.
constexpr CSkinDialog::WindowButton kFirmwareWindowButtons[] = {{FIRMWARE_ITEM_CLOSE, CSkinDialog::ItemWord::Close}};

CSkinDialog::SkinStyle FirmwareStyle() {
  CSkinDialog::SkinStyle style;
  style.windowButtons = kFirmwareWindowButtons;
  style.colorKey = RGB(0, 0, 255);
  style.labelScale = CSkinDialog::LabelScale::Truncate;
  style.labelPass = CSkinDialog::LabelPass::OverStretch;
  style.centreOnOwner = true;
  // The style's values are kept as they stand; CSkinDialog gives them their meaning.
  style.hoverIdLimit = 100;
  style.titleLabelId = FIRMWARE_LABEL_TITLE;
  return style;
}

}  // namespace

CVellDialogFirmwareUpdate::CVellDialogFirmwareUpdate() : CSkinDialog(FIRMWARE_ITEM_COUNT, FirmwareStyle()) {
  // The background and the hover picture come from theApp; there is no selected picture.
  SetSkinPictures(&theApp.m_hbmFirmware, &theApp.m_hbmFirmwareHover, nullptr);
}

CVellDialogFirmwareUpdate::~CVellDialogFirmwareUpdate() {
  // The worker posts to this window and uses the device until it ends.
  m_worker.Join();
}

void CVellDialogFirmwareUpdate::BuildLayout() {
  FillFirmwareItems(m_skinItems.data(), static_cast<int>(m_skinItems.size()));
}

void CVellDialogFirmwareUpdate::OnSkinInit() {
  m_bUpdateAllowed = 1;
  m_nPercent = 0;
  // This must happen before any worker starts, since the worker reports to the window stored here.
  theAppData.m_hWndNotify = GetSafeHwnd();
  // The edits must exist before ReadVersion, which sets m_editVersion's font and text.
  CreateEdits();
  std::u16string text;
  // On a failed read the message is shown and the version stays (0, 0), so no file is refused by
  // version.
  if (!ReadVersion(&text)) return;
  if (const std::optional<FirmwareVersion> v = KeyboardVersionOf(text)) {
    m_nKeyboardMajor = static_cast<int>(v->major);
    m_nKeyboardMinor = static_cast<int>(v->minor);
  }
}

void CVellDialogFirmwareUpdate::CreateEdits() {
  const double s = Scale();
  // The version's name is ours; the file's is the label beside it.
  static constexpr LanguageTexts kVersion{u"펌웨어 버전", u"固件版本", u"Firmware version"};
  // One row per edit: its control, design rectangle, focus handler and accessible name. The loop
  // below treats both rows alike.
  const struct {
    platform::Edit& edit;
    RECT design;
    void (CVellDialogFirmwareUpdate::*onFocus)();
    ControlName name;
  } edits[] = {
      {m_editVersion, FIRMWARE_EDIT_VERSION_RECT, &CVellDialogFirmwareUpdate::OnEnSetfocusEditVersion,
       [] { return std::u16string(kVersion.In(theAppData.m_strLanguage)); }},
      {m_editFile, FIRMWARE_EDIT_FILE_RECT, &CVellDialogFirmwareUpdate::OnEnSetfocusEditFile,
       [this] { return LabelCaption({FIRMWARE_LABEL_FILE}); }},
  };
  for (const auto& e : edits) {
    // The design rectangle is scaled by the dialog's UI scale, e.g. 1.5 turns a 100 px width into
    // 150.
    CreateEdit(e.edit, FIRMWARE_EDIT_STYLE, platform::ScaleRect(e.design, s), e.name);
    // Fitted with empty text, so the font starts at the largest the edit's height allows.
    e.edit.SetFont(EditFont(e.edit, s, u""));
    e.edit.SetColors(FIRMWARE_EDIT_TEXT, FIRMWARE_EDIT_BACKGROUND);
    e.edit.HideCaret(true);
    // The member pointer is copied into the closure because e is local to the loop.
    e.edit.OnSetFocus([this, f = e.onFocus] { (this->*f)(); });
  }
}

int CVellDialogFirmwareUpdate::EditFont(const platform::Edit& edit, double scale, const std::u16string& text) {
  // FittingFont is given a one-text span, with FirmwareEditFont(scale) as the upper bound.
  return edit.FittingFont({&text, 1}, FirmwareEditFont(scale));
}

void CVellDialogFirmwareUpdate::OnEnSetfocusEditVersion() { m_editVersion.HideCaret(true); }
void CVellDialogFirmwareUpdate::OnEnSetfocusEditFile() { m_editFile.HideCaret(true); }

bool CVellDialogFirmwareUpdate::ReadVersion(std::u16string* text) {
  // The buffer starts zeroed, and the string below stops at the first NUL.
  std::array<char16_t, kVersionBufferChars> buffer{};
  if (!theAppData.m_hwi.ReadKeyboardVersion(buffer.data())) {
    Show(VersionReadFailedMessage(theAppData.m_strLanguage));
    return false;
  }
  *text = std::u16string(buffer.data());
  // The font is refitted to the new text before it is set, so a long version text shrinks to fit
  // instead of being clipped.
  m_editVersion.SetFont(EditFont(m_editVersion, Scale(), *text));
  m_editVersion.SetText(*text);
  return true;
}

FirmwareVersion CVellDialogFirmwareUpdate::KeyboardVersion() const {
  return {static_cast<std::uint32_t>(m_nKeyboardMajor), static_cast<std::uint32_t>(m_nKeyboardMinor)};
}

void CVellDialogFirmwareUpdate::Show(const CheckMessage& message) {
  // A message with no caption of its own goes through AppMessageBox, which captions it with the
  // application's name. A captioned one is owned by this window.
  if (message.caption.empty()) {
    platform::AppMessageBox(message.text, message.type);
  } else {
    platform::MessageBox(GetSafeHwnd(), message.text, message.caption, message.type);
  }
}

void CVellDialogFirmwareUpdate::DrawInPicture(platform::Painter& memory) {
  // The strip grows from the left edge of FIRMWARE_STRIP_RECT by FirmwareStripWidth(m_nPercent),
  // in the picture's design coordinates.
  const RECT strip{FIRMWARE_STRIP_RECT.left, FIRMWARE_STRIP_RECT.top,
                   FIRMWARE_STRIP_RECT.left + FirmwareStripWidth(m_nPercent), FIRMWARE_STRIP_RECT.bottom};
  // The filled part is taken from the same area of the bar picture.
  memory.CopyArea(theApp.m_hbmFirmwareBar, strip);
}

void CVellDialogFirmwareUpdate::OnItemClick(int id, int) {
  // A download in progress: no button acts.
  if (m_bDownloading) return;
  switch (id) {
    case FIRMWARE_ITEM_CLOSE:
    case FIRMWARE_ITEM_CANCEL: OnCancel(); break;
    case FIRMWARE_ITEM_GET_VERSION: OnGetVersion(); break;
    case FIRMWARE_ITEM_OPEN: OnOpen(); break;
    case FIRMWARE_ITEM_UPDATE: OnUpdate(); break;
    default: break;
  }
}

void CVellDialogFirmwareUpdate::OnCancel() {
  // This checks again because, as an override, it can be reached by paths other than OnItemClick.
  if (!m_bDownloading) EndDialog(IDCANCEL);
}

void CVellDialogFirmwareUpdate::OnGetVersion() {
  // The numbers are taken at opening only.
  std::u16string text;
  // A failed read shows its message and leaves the edit's previous text.
  ReadVersion(&text);
}

void CVellDialogFirmwareUpdate::OnOpen() {
  // An open dialog filtered to .bin files, owned by this window.
  platform::FileDialog dialog(true, kImageExtension, u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kImageFilter,
                              GetSafeHwnd());
  // A cancelled dialog changes nothing.
  if (dialog.DoModal() != IDOK) return;
  const std::u16string title = dialog.GetFileTitle();
  const std::u16string path = dialog.GetPathName();
  // The title check comes first, version and then model, so file contents are read only for a
  // title that passes.
  if (const auto refusal =
          CheckTitleOnOpen(title, KeyboardVersion(), theAppData.m_nDeviceType, theAppData.m_strLanguage)) {
    Show(*refusal);
    return;
  }
  // A refused file leaves the previously accepted file and path in place.
  if (!ImageIsSound(path)) return;
  m_strFirmwareTitle = title;
  m_strFirmwarePath = path;
  m_editFile.SetText(m_strFirmwarePath);
  // Re-allows Update even after a download whose result left it barred.
  m_bUpdateAllowed = 1;
}

bool CVellDialogFirmwareUpdate::ImageIsSound(const std::u16string& path) {
  const std::optional<CheckMessage> refusal = CheckImageFile(path, theAppData.m_strLanguage);
  if (refusal) Show(*refusal);
  return !refusal;
}

void CVellDialogFirmwareUpdate::OnUpdate() {
  // The model is checked again on the stored title. With no file chosen the title is empty, which
  // matches only an empty prefix.
  if (const auto mismatch = CheckTitleOnUpdate(m_strFirmwareTitle, theAppData.m_nDeviceType, theAppData.m_strLanguage)) {
    Show(*mismatch);
    return;
  }
  if (!m_bUpdateAllowed) return;
  // The worker reads the path from theAppData, so it must be stored before Start.
  theAppData.m_strFirmwarePath = m_strFirmwarePath;
  // If the thread cannot start, nothing changes and Update stays allowed.
  if (!m_worker.Start(WriteFirmwareThread, &theAppData)) return;
  m_bUpdateAllowed = 0;
  m_bDownloading = true;
  // One percent, so the strip shows that the download has begun before the first report arrives.
  m_nPercent = 1;
  Invalidate();
}

LRESULT CVellDialogFirmwareUpdate::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_HWI_PROGRESS) {
    OnHwiProgress(wParam);
    return 0;
  }
  if (msg == WM_HWI_DONE) {
    OnHwiDone(wParam);
    return 0;
  }
  return CSkinDialog::OnMessage(msg, wParam, lParam);
}

void CVellDialogFirmwareUpdate::OnHwiProgress(WPARAM value) {
  // The strip never reaches past its picture.
  m_nPercent = FirmwarePercent(value);
  // Kept barred on every report, whatever was set in between.
  m_bUpdateAllowed = 0;
  // Only the strip is repainted, scaled to window pixels.
  InvalidateRect(platform::ScaleRect(FIRMWARE_STRIP_RECT, Scale()));
}

void CVellDialogFirmwareUpdate::OnHwiDone(WPARAM result) {
  // The worker returns right after this post.
  m_worker.Join();
  // Only a written or failed download re-allows Update. Not opened, or any other result, keeps it
  // barred until Open accepts a file.
  if (result == FIRMWARE_RESULT_WRITTEN || result == FIRMWARE_RESULT_FAILED) m_bUpdateAllowed = 1;
  // Results with no message, i.e. any but written, failed and not opened, show nothing.
  if (const auto message = DownloadResultMessage(static_cast<int>(result), theAppData.m_strLanguage)) Show(*message);
  // Ways out open again only once the result has been seen.
  m_bDownloading = false;
  // The handler runs last, after the screen can be ended again.
  if (m_onDownloadEnd) m_onDownloadEnd();
}
