// Geometry shared by the skinned screens: window size and place from the
// design size and the UI scale, and the trip between design and window pixels.
#pragma once

#include "platform/core/types.h"

namespace platform {

// The last columns and rows of a skinned window's client area that size it
// (where no item lies); the pictures keep them opaque so they can be grabbed.
constexpr int kSizingBand = 5;

// Products are taken exactly and truncated toward zero only when made
// integers; the centring uses the exact products, not the truncated size.
constexpr int TruncToInt(double v) { return static_cast<int>(v); }

// Window rectangle of a skinned screen: design size W x H times `scale`,
// centred on a screen of `screen` size (x = trunc((SW - W*s) / 2) ...).
constexpr RECT SkinnedWindowRect(SIZE design, double scale, SIZE screen) {
  const double w = design.cx * scale;
  const double h = design.cy * scale;
  const int x = TruncToInt((screen.cx - w) * 0.5);
  const int y = TruncToInt((screen.cy - h) * 0.5);
  return {x, y, x + TruncToInt(w), y + TruncToInt(h)};
}

// Each coordinate times `scale`, truncated.
constexpr RECT ScaleRect(const RECT& r, double scale) {
  return {TruncToInt(r.left * scale), TruncToInt(r.top * scale), TruncToInt(r.right * scale),
          TruncToInt(r.bottom * scale)};
}

// The design-pixel area of a scaled rectangle: x = trunc(left / s),
// y = trunc(top / s), width = trunc((right - left) / s), height likewise.
constexpr RECT DesignArea(const RECT& r, double scale) {
  const int x = TruncToInt(r.left / scale);
  const int y = TruncToInt(r.top / scale);
  return {x, y, x + TruncToInt((r.right - r.left) / scale), y + TruncToInt((r.bottom - r.top) / scale)};
}

}  // namespace platform
