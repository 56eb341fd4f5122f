/*
 * Decides whether a firmware file may be used, and words the refusals. Version numbers are parsed
 * from the keyboard's version text (after ";V") and from a file title (after "_V" or " V"). Open
 * refuses a file older than the keyboard, then one whose title lacks the model's prefix. Update
 * repeats only the model check. File contents are loaded and validated separately. Every message
 * is chosen by language and carries its caption and box type. An empty caption means the
 * application's own.
 */
#include "app/firmware/firmware_checks.h"

#include <algorithm>

#include "app/core/language.h"
#include "app/core/messages.h"
#include "app/firmware/firmware_image.h"
#include "app/firmware/firmware_writer.h"
#include "platform/core/codepage.h"
#include "platform/services/dialogs.h"

namespace {

constexpr LanguageTexts kVersionRefused{
    u"업데이트 버전이 네이티브 버전보다 낮고 일치하지 않을 위험이 있으므로 네이티브 버전보다 높은 버전을 업데이트하십시오.",
    u"更新版本低于本机版本，存在不匹配风险，请更新比本机高的版本",
    u"The updated version is lower than the local version,and there is a risk of mismatch.Please update the version "
    u"higher than the local verion."};
constexpr LanguageTexts kDamaged{u"펌웨어 파일이 손상되었거나 펌웨어 이미지가 아닙니다.", u"固件文件已损坏或不是固件映像。",
                                 u"The firmware file is damaged or is not a firmware image."};
// Open's mismatch has no Korean text: every language but Chinese reads English.
constexpr char16_t kOpenMismatchChinese[] = u"固件不匹配，请选择";
constexpr char16_t kOpenMismatchEnglish[] = u"The firmware does not match,please select ";
constexpr char16_t kOpenNoModelChinese[] = u"固件不匹配，请选择匹配的固件";
constexpr char16_t kOpenNoModelEnglish[] = u"The firmware does not match,please select the matching firmware";
// Update's mismatch text is English in every language.
constexpr char16_t kUpdateMismatch[] = u"The firmware does not match";
constexpr LanguageTexts kVersionReadFailed{u"키보드 버전 읽기 실패", u"读取键盘版本失败",
                                           u"Failed on reading keyboard version infomation"};
constexpr LanguageTexts kWritten{
    u"펌웨어 다운로드가 시작됩니다.\r\n모든 작업이 완료될 때까지 USB 연결을 끊지 마세요.\r\n키보드가 다시 시작됩니다.",
    u"固件下载完成。\r\n请勿插拔USB直至更新完成，然后键盘重新启动。",
    u"The Firmware is downloaded successfully.\r\nPlease keep the USB plug in until Update complete\r\nKeyboard "
    u"will be restarted."};
constexpr LanguageTexts kWriteFailed{u"펌웨어 다운로드 실패!", u"固件下载失败!", u"Firmware download failed."};
constexpr LanguageTexts kNotOpened{u"펌웨어 파일을 열지 못했습니다", u"打开固件文件失败", u"Can't open firmware file"};

// One run of the rule: from `start`, where the first character always
// belongs, to the next '.' or the end. Returns the value; *end is the
// position of that '.' or the text's size.
template <typename Char, typename Code>
std::uint32_t RunValue(std::basic_string_view<Char> text, std::size_t start, std::size_t* end, Code code) {
  std::uint32_t value = 0;
  std::size_t i = start;
  for (; i < text.size(); ++i) {
    // A '.' ends the run only after the first character, so a run that starts on '.' counts it as
    // a digit.
    if (i > start && text[i] == Char('.')) break;
    // Each character adds its code minus 48 ('0'), with no digit check. For example "23" gives 2,
    // then 2*10+3 = 23.
    value = value * 10u + (code(text[i]) - 48u);
  }
  *end = i;
  return value;
}

// Major is the first run; minor is the run after the next '.', or 0 when there is none. For
// "1.05.7" that gives (1, 5), and ".7" is never read. A start at or past the end gives (0, 0).
template <typename Char, typename Code>
FirmwareVersion VersionNumbers(std::basic_string_view<Char> text, std::size_t start, Code code) {
  FirmwareVersion v;
  if (start >= text.size()) return v;
  std::size_t end = 0;
  v.major = RunValue(text, start, &end, code);
  if (end < text.size()) v.minor = RunValue(text, end + 1, &end, code);
  return v;
}

bool IsVersionLetter(int c) { return c == 'V' || c == 'v'; }

// Major decides first; minor only breaks a tie. (1, 9) is below (2, 0), and (2, 3) is below (2,
// 10).
bool Below(FirmwareVersion a, FirmwareVersion b) {
  return a.major != b.major ? a.major < b.major : a.minor < b.minor;
}

}  // namespace

FirmwareVersion VersionNumbersAt(std::u16string_view text, std::size_t start) {
  return VersionNumbers(text, start, [](char16_t c) { return static_cast<std::uint32_t>(c); });
}

FirmwareVersion VersionNumbersAt(std::string_view text, std::size_t start) {
  // A title's bytes are signed: one above 0x7F adds a negative code.
  return VersionNumbers(text, start, [](char c) {
    // Sign-extended and then taken as unsigned, so the sum wraps modulo 2^32.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  });
}

std::optional<FirmwareVersion> KeyboardVersionOf(std::u16string_view text) {
  // Anything after a NUL is ignored.
  const std::size_t nul = text.find(u'\0');
  if (nul != std::u16string_view::npos) text = text.substr(0, nul);
  const std::size_t limit = std::min(text.size(), FIRMWARE_VERSION_TEXT_CHARS);
  // ";V" must begin within the first FIRMWARE_VERSION_TEXT_CHARS characters, and a trailing ';'
  // with nothing after it is skipped. For "K;V1.05" the result is (1, 5).
  for (std::size_t i = 0; i < limit && i + 1 < text.size(); ++i) {
    if (text[i] == u';' && IsVersionLetter(text[i + 1])) return VersionNumbersAt(text, i + 2);
  }
  // No marker means no version, and the caller keeps (0, 0).
  return std::nullopt;
}

std::optional<FirmwareVersion> TitleVersionOf(std::u16string_view title) {
  // The title is matched as ANSI-code-page bytes, cut to FIRMWARE_TITLE_BYTES, so a marker past
  // that limit is not found.
  std::string narrow = platform::WideToBytes(platform::CP_ACP, title);
  if (narrow.size() > FIRMWARE_TITLE_BYTES) narrow.resize(FIRMWARE_TITLE_BYTES);
  for (std::size_t j = 0; j + 1 < narrow.size(); ++j) {
    // The first "_V", "_v", " V" or " v" wins. "K87_V2.10" gives (2, 10).
    if ((narrow[j] == '_' || narrow[j] == ' ') && IsVersionLetter(narrow[j + 1])) return VersionNumbersAt(narrow, j + 2);
  }
  return std::nullopt;
}

bool FileVersionPasses(std::u16string_view title, FirmwareVersion keyboard) {
  const std::optional<FirmwareVersion> file = TitleVersionOf(title);
  // A title with no version passes, and so does one equal to the keyboard's version.
  return !file || !Below(*file, keyboard);
}

CheckMessage VersionRefusedMessage(std::string_view language) {
  return {kVersionRefused.In(language), u"", MB_OK | MB_ICONERROR};
}

const FirmwareModel* FirmwareModelOf(int deviceType) { return korvane::ModelOf(deviceType); }

bool ModelMatches(std::u16string_view title, int deviceType) {
  const FirmwareModel* row = FirmwareModelOf(deviceType);
  // An unknown device type matches no title.
  if (!row) return false;
  for (const char16_t* prefix : row->prefixes) {
    // Null prefixes in the row are skipped; the first prefix that starts the title is enough.
    if (prefix && title.starts_with(prefix)) return true;
  }
  return false;
}

CheckMessage ModelMismatchMessage(ModelCheck when, int deviceType, std::string_view language) {
  const FirmwareModel* row = FirmwareModelOf(deviceType);
  // The caption is the model's name when the device type is known, else MESSAGE_CAPTION; all three
  // texts below share it.
  CheckMessage m{u"", row ? row->name : MESSAGE_CAPTION, MB_OK | MB_ICONEXCLAMATION};
  const bool chinese = TextLanguageOf(language) == TextLanguage::Chinese;
  if (when == ModelCheck::Update) {
    m.text = kUpdateMismatch;
  } else if (row) {
    // With a model, Open names the model to choose, e.g. the English text followed by the model's
    // name.
    m.text = std::u16string(chinese ? kOpenMismatchChinese : kOpenMismatchEnglish) + row->name;
  } else {
    m.text = chinese ? kOpenNoModelChinese : kOpenNoModelEnglish;
  }
  return m;
}

CheckMessage DamagedImageMessage(std::string_view language) {
  return {kDamaged.In(language), u"", MB_OK | MB_ICONERROR};
}

std::optional<CheckMessage> CheckImageFile(const std::u16string& path, std::string_view language) {
  std::string bytes;
  // The load result decides the message. Only a loaded image that validates passes.
  switch (LoadFirmwareFile(path, &bytes)) {
    case ImageLoad::Loaded:
      if (ValidateFirmwareImage(bytes).ok()) return std::nullopt;
      break;
    case ImageLoad::NotOpened:
    // Unreadable files get the same message as a download that could not open its file.
    case ImageLoad::ShortRead: return DownloadResultMessage(FIRMWARE_RESULT_NOT_OPENED, language);
    case ImageLoad::TooLarge:
    // An oversized or unallocatable file is reported as damaged, like an invalid image.
    case ImageLoad::NoMemory: break;
  }
  return DamagedImageMessage(language);
}

std::optional<CheckMessage> CheckTitleOnOpen(std::u16string_view title, FirmwareVersion keyboard, int deviceType,
                                             std::string_view language) {
  // The version is checked before the model, so a file that is both old and of the wrong model
  // shows only the version refusal.
  if (!FileVersionPasses(title, keyboard)) return VersionRefusedMessage(language);
  if (!ModelMatches(title, deviceType)) return ModelMismatchMessage(ModelCheck::Open, deviceType, language);
  return std::nullopt;
}

std::optional<CheckMessage> CheckTitleOnUpdate(std::u16string_view title, int deviceType, std::string_view language) {
  if (!ModelMatches(title, deviceType)) return ModelMismatchMessage(ModelCheck::Update, deviceType, language);
  return std::nullopt;
}

// This is the only message here with no icon.
CheckMessage VersionReadFailedMessage(std::string_view language) { return {kVersionReadFailed.In(language), u"", MB_OK}; }

std::optional<CheckMessage> DownloadResultMessage(int result, std::string_view language) {
  switch (result) {
    case FIRMWARE_RESULT_WRITTEN: return CheckMessage{kWritten.In(language), u"", MB_OK};
    case FIRMWARE_RESULT_FAILED: return CheckMessage{kWriteFailed.In(language), u"", MB_OK};
    case FIRMWARE_RESULT_NOT_OPENED: return CheckMessage{kNotOpened.In(language), u"", MB_OK};
    // Unknown results give no message, and OnHwiDone then shows nothing.
    default: return std::nullopt;
  }
}
