// A judge of line breaks that knows nothing of the layout's own rule, so
// that a layout breaking words cannot pass by asking itself.
#pragma once

#include <cstddef>
#include <string_view>

namespace wordtest {

// Latin letters as the texts use them: ASCII and Latin-1.
inline bool IsSmall(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7); }
inline bool IsCapital(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool IsLetterOrDigit(char16_t c) { return IsSmall(c) || IsCapital(c) || IsDigit(c); }

// Whether a line beginning at text[at] cuts a word in two: nothing parts it
// from the line before, which ends in a letter or a digit, and it begins
// with a small letter or a digit ("Hom|e", "PgDo|wn", "F1|2"), or with a
// capital right after a capital that no small letter follows ("E|SC",
// "K|PEnter"). A line may begin with a capital after a small letter
// ("Previous|Track"), with one that starts a run of small letters
// ("KP|Enter"), after a space or a sign ("Win/|Mac"), and anywhere in
// Hangul or Chinese.
inline bool CutsAWord(std::u16string_view text, std::size_t at) {
  if (at == 0 || at >= text.size()) return false;
  const char16_t before = text[at - 1], first = text[at];
  if (!IsLetterOrDigit(before)) return false;
  if (IsSmall(first) || IsDigit(first)) return true;
  const bool startsAWord = at + 1 < text.size() && IsSmall(text[at + 1]);
  return IsCapital(before) && IsCapital(first) && !startsAWord;
}

}  // namespace wordtest
