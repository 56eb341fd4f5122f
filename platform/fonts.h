// The shared font table: 50 fonts, font k with a character height of k
// pixels; font 0 has the default height. Indexes outside 0..49 are clamped.
#pragma once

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

}  // namespace platform
