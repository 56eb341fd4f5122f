// The shared font table: 50 fonts, font k with a character height of k
// pixels; font 0 has the default height. Indexes outside 0..49 are clamped.
#pragma once

#include <string_view>

namespace platform {

constexpr int kFontCount = 50;
constexpr int kDefaultFontPixels = 12;

constexpr int ClampFontIndex(int index) {
  return index < 0 ? 0 : (index >= kFontCount ? kFontCount - 1 : index);
}

// Character height in pixels of font `index` (after clamping).
constexpr int FontPixelHeight(int index) {
  int k = ClampFontIndex(index);
  return k == 0 ? kDefaultFontPixels : k;
}

// Text is drawn in a font chosen by its script: text holding Hangul in a
// Korean UI font whose Hangul is narrower than the shared CJK font's, all
// other text in the shared CJK font.
enum class FontScript { Default, Hangul };

constexpr bool IsHangul(char16_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF);
}

constexpr FontScript ScriptOfText(std::u16string_view text) {
  for (char16_t c : text) {
    if (IsHangul(c)) return FontScript::Hangul;
  }
  return FontScript::Default;
}

// A caption that does not fit its rectangle is drawn smaller, but never
// below this height.
constexpr int kMinFittingFontPixels = 8;

// The font a text is shown in when it must fit a place: `fontIndex` when
// `fits(fontIndex)`, else the largest smaller one that fits, else the
// smallest tried (kMinFittingFontPixels). Labels, edits and whatever else
// shows a text in a fixed place share this one rule.
template <typename Fits>
int LargestFittingFont(int fontIndex, const Fits& fits) {
  if (fits(fontIndex)) return fontIndex;
  for (int px = FontPixelHeight(fontIndex) - 1; px > kMinFittingFontPixels; --px) {
    if (fits(px)) return px;
  }
  return kMinFittingFontPixels;
}

}  // namespace platform
