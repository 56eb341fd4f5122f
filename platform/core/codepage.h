#pragma once
// Code-page conversion between byte text and UTF-16, and system error texts.
// UTF-8, UTF-16 and UTF-32 are converted by our own code; every other code
// page goes through the C library's converters.

#include <string>
#include <string_view>

namespace platform {

inline constexpr unsigned CP_ACP = 0;        // the system's ANSI code page
inline constexpr unsigned CP_UTF16LE = 1200;
inline constexpr unsigned CP_UTF16BE = 1201;
inline constexpr unsigned CP_UTF32LE = 12000;
inline constexpr unsigned CP_UTF32BE = 12001;
inline constexpr unsigned CP_UTF7 = 65000;
inline constexpr unsigned CP_UTF8 = 65001;

// The system's ANSI code page: windows-1252 on this platform.
unsigned AnsiCodePage();

// Bytes in a code page to UTF-16. Bytes the code page does not define become
// U+FFFD (for UTF-8 one per maximal ill-formed subsequence). A code page the
// platform cannot convert is read as the ANSI code page.
std::u16string BytesToWide(unsigned codePage, std::string_view bytes);

// UTF-16 to bytes in a code page. Characters the code page cannot hold become
// its default character ("?"; U+FFFD for the UTF forms, which also replace
// lone surrogates); *lost tells whether that happened.
std::string WideToBytes(unsigned codePage, std::u16string_view text, bool* lost = nullptr);

// Whether the platform can tell that a conversion to this code page lost
// characters (it cannot for the stateful and the UTF code pages).
bool ReportsConversionLoss(unsigned codePage);

// Appends one code point (below U+110000) as one or two UTF-16 units.
void AppendCodePoint(std::u16string& out, char32_t cp);

// UTF-8 <-> UTF-16 shorthands.
std::u16string Utf8ToWide(std::string_view bytes);
// Utf8ToWide appending to a text: a large file decoded piece by piece needs
// no copy of each piece.
void AppendUtf8ToWide(std::u16string& out, std::string_view bytes);
std::string WideToUtf8(std::u16string_view text);
// WideToUtf8 appending to bytes: a large text written piece by piece through
// one buffer.
void AppendWideToUtf8(std::string& out, std::u16string_view text);

// A file's path, bytes as the system takes them, to UTF-16 and back without
// a loss: what is no UTF-8 goes byte for byte into a lone low surrogate
// (U+DC80..U+DCFF, which no UTF-8 decodes to) and comes back as that byte;
// the rest as Utf8ToWide and WideToUtf8 convert it. So a path that is no
// UTF-8 (a name from an older system's code page) still names its own
// file, never the one its replacement characters would name.
std::u16string PathToWide(std::string_view bytes);
std::string WideToPath(std::u16string_view path);

// The C library's message text for an error number.
std::string SystemErrorText(int errorNumber);

}  // namespace platform
