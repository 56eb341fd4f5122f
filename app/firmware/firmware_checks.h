// What the firmware screen checks before it takes an image file: the version
// numbers of the keyboard's version text and of a file title, the file
// version test, the model test by device type, and the texts of their
// messages in the three languages. Plain functions, no windows: the screen
// shows the message a check returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hwi/DeviceIds.h"
#include "platform/core/types.h"

// A version as the keyboard and the file names write it; compared as
// unsigned numbers, major first.
struct FirmwareVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  friend bool operator==(const FirmwareVersion&, const FirmwareVersion&) = default;
};

// The version-number rule from position `start` (the character after the
// marker's letter): a major run up to the first '.' after its first
// character, a minor run after that '.' up to the next '.' after its first
// character; each run's value is value * 10 + (code - '0') per character,
// digits or not, wrapping in 32 bits. A run cut by the end of the text ends
// there; a start past the end gives (0, 0). Title bytes count as signed.
FirmwareVersion VersionNumbersAt(std::u16string_view text, std::size_t start);
FirmwareVersion VersionNumbersAt(std::string_view text, std::size_t start);

// Positions of the version text searched for the marker ";V" or ";v".
constexpr std::size_t FIRMWARE_VERSION_TEXT_CHARS = 64;
// Bytes of a title's narrow form searched for the marker "_V", " V" (or v).
constexpr std::size_t FIRMWARE_TITLE_BYTES = 255;

// The keyboard's version from its version text (up to its NUL), or nothing
// when no ';' followed by 'V' or 'v' starts below position 64.
std::optional<FirmwareVersion> KeyboardVersionOf(std::u16string_view text);
// The version a file title names, or nothing when it has no marker.
std::optional<FirmwareVersion> TitleVersionOf(std::u16string_view title);

// A message box a check asks for. An empty caption: the application's box
// (the program's name as caption); otherwise a box owned by the screen.
struct CheckMessage {
  std::u16string text;
  std::u16string caption;
  UINT type = 0;  // MB_OK and an icon
  friend bool operator==(const CheckMessage&, const CheckMessage&) = default;
};

// The file version test: a title naming a version below the keyboard's is
// refused; a title without a version passes. A keyboard whose version was
// never read counts as (0, 0), so every file passes then.
bool FileVersionPasses(std::u16string_view title, FirmwareVersion keyboard);
CheckMessage VersionRefusedMessage(std::string_view language);

// One row of the model table (hwi/DeviceIds.h): the device types it serves,
// the prefixes a title may begin with (one or two), and the model name.
using FirmwareModel = korvane::ModelEntry;

// The row of a device type, or null for a type without one.
const FirmwareModel* FirmwareModelOf(int deviceType);
// Whether a title begins with one of the type's prefixes (case-sensitive).
bool ModelMatches(std::u16string_view title, int deviceType);

enum class ModelCheck { Open, Update };
// The mismatch message of each case, captioned with the model name.
CheckMessage ModelMismatchMessage(ModelCheck when, int deviceType, std::string_view language);

// The image itself is not a sound firmware image (see firmware_image.h).
CheckMessage DamagedImageMessage(std::string_view language);

// Open's test of the file itself: read whole and a sound image
// (firmware_image.h), or the message that refuses it: the download
// result's "not opened" for a file missing, unreadable or read short, the
// damaged image's for every other.
std::optional<CheckMessage> CheckImageFile(const std::u16string& path, std::string_view language);

// Open's two title tests in their order: the first refusal's message, or
// nothing when both pass.
std::optional<CheckMessage> CheckTitleOnOpen(std::u16string_view title, FirmwareVersion keyboard, int deviceType,
                                             std::string_view language);
// Update's model test on the accepted title.
std::optional<CheckMessage> CheckTitleOnUpdate(std::u16string_view title, int deviceType, std::string_view language);

// The screen's own application boxes: a version read that failed, and the
// result of a download (nothing for result 0 and codes it does not know).
CheckMessage VersionReadFailedMessage(std::string_view language);
std::optional<CheckMessage> DownloadResultMessage(int result, std::string_view language);
