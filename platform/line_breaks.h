// Where a line of Latin text may break, so that key names and words stay
// whole: the pictures' captions and the read-only multi-line edits share
// this rule. Hangul and CJK are left to the toolkit's own line breaking
// (Korean at spaces, Chinese between characters).
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

constexpr bool IsLatinSmall(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}

constexpr bool IsLatinCapital(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

// Whether a line may end just before text[i] (0 < i < size), spaces at
// either side of the break falling away. A line may break:
//  - at a space;
//  - between a small letter and a capital ("Previous|Track");
//  - before a capital that starts a run of small letters ("KP|Enter");
//  - after "-", "/" or ",".
// The text between two breaks is a piece, which is never split.
constexpr bool MayBreakBefore(std::u16string_view text, std::size_t i) {
  if (i == 0 || i >= text.size()) return false;
  const char16_t before = text[i - 1], here = text[i];
  if (before == u' ' || here == u' ') return true;
  if (before == u'-' || before == u'/' || before == u',') return true;
  if (!IsLatinCapital(here)) return false;
  if (IsLatinSmall(before)) return true;
  return IsLatinCapital(before) && i + 1 < text.size() && IsLatinSmall(text[i + 1]);
}

}  // namespace platform
