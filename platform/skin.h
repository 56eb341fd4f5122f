// Geometry shared by the skinned screens: window size and place from the
// design size and the UI scale, and the trip between design and window pixels.
#pragma once

#include <algorithm>
#include <cmath>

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

// A window on a scaled desktop: each of its pixels is `ratio` device pixels
// wide (1.25, 1.5, 2, ...). Its painter draws at device pixels; an edge at
// window coordinate x falls on device edge x * ratio rounded half up, the
// rounding the toolkit fills and clips with, so the device pixels of a
// rectangle are those whose centres lie inside it (a centre on the edge
// goes to the pixel before). At ratio 1 every mapping below is the identity.
inline int DeviceEdge(int x, double ratio) { return static_cast<int>(std::floor(x * ratio + 0.5)); }
inline RECT DeviceArea(const RECT& r, double ratio) {
  return {DeviceEdge(r.left, ratio), DeviceEdge(r.top, ratio), DeviceEdge(r.right, ratio),
          DeviceEdge(r.bottom, ratio)};
}
// The window pixel a device pixel belongs to (the inverse of DeviceEdge).
inline int WindowPixelOfDevice(int device, double ratio) {
  return static_cast<int>(std::ceil((device + 0.5) / ratio)) - 1;
}
// The smallest window rectangle whose device pixels hold `device`.
inline RECT WindowAreaOfDevice(const RECT& device, double ratio) {
  if (device.IsEmpty()) return {};
  return {WindowPixelOfDevice(device.left, ratio), WindowPixelOfDevice(device.top, ratio),
          WindowPixelOfDevice(device.right - 1, ratio) + 1, WindowPixelOfDevice(device.bottom - 1, ratio) + 1};
}
// The window pixel a pointer position lies on. The toolkit reports a
// device position divided by the ratio; the pixel is the one holding the
// centre of the device pixel there, so a pointer reaches exactly the device
// pixels drawn for an item, never one drawn beside it. (The small margin
// keeps a centre that lies on an edge before it, as DeviceEdge has it, when
// the division left it a hair beyond.)
inline int WindowPixelAt(double position, double ratio) {
  return static_cast<int>(std::ceil((position * ratio + 0.5) / ratio - 1e-9)) - 1;
}

// What a smooth stretch of `from` onto `to` (Painter::Stretch) reads and
// writes, for partial repaints. Both err on the large side by a pixel; at
// equal sizes they are exact. With a `ratio`, `to` and the window pixels are
// those of a window drawn at that ratio (Painter::PixelRatio), whose stretch
// runs from the source to the device pixels.
namespace stretch_detail {
inline void Span(int a, int b, int fromStart, int fromLength, int toStart, int toLength, int lo, int hi, int& outA,
                 int& outB) {
  const double f = static_cast<double>(toLength) / fromLength;
  if (fromLength == toLength) {
    outA = std::max(lo, a - fromStart + toStart);
    outB = std::min(hi, b - fromStart + toStart);
    return;
  }
  // A pixel blends its neighbours half a pixel either side of its centre.
  const double reach = (f + 1.0) / 2.0;
  outA = std::max(lo, static_cast<int>(std::floor(toStart + (a - fromStart) * f - reach)) - 1);
  outB = std::min(hi, static_cast<int>(std::ceil(toStart + (b - fromStart) * f + reach)) + 1);
}
}  // namespace stretch_detail

// The source pixels the stretch reads to draw `target` (pixels of `to`).
inline RECT StretchSourceArea(const RECT& target, const RECT& from, const RECT& to, double ratio = 1.0) {
  if (from.IsEmpty() || to.IsEmpty()) return {};
  if (ratio != 1.0) return StretchSourceArea(DeviceArea(target, ratio), from, DeviceArea(to, ratio));
  RECT r;
  stretch_detail::Span(target.left, target.right, to.left, to.Width(), from.left, from.Width(), from.left,
                       from.right, r.left, r.right);
  stretch_detail::Span(target.top, target.bottom, to.top, to.Height(), from.top, from.Height(), from.top,
                       from.bottom, r.top, r.bottom);
  return r.IsEmpty() ? RECT{} : r;
}

// The target pixels whose value depends on `source` (pixels of `from`):
// its stretched rectangle and the blended pixels around it.
inline RECT StretchTargetArea(const RECT& source, const RECT& from, const RECT& to, double ratio = 1.0) {
  if (from.IsEmpty() || to.IsEmpty()) return {};
  if (ratio != 1.0) {
    const RECT r = WindowAreaOfDevice(StretchTargetArea(source, from, DeviceArea(to, ratio)), ratio);
    const RECT inside{std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
                      std::min(r.bottom, to.bottom)};
    return inside.IsEmpty() ? RECT{} : inside;
  }
  RECT r;
  stretch_detail::Span(source.left, source.right, from.left, from.Width(), to.left, to.Width(), to.left, to.right,
                       r.left, r.right);
  stretch_detail::Span(source.top, source.bottom, from.top, from.Height(), to.top, to.Height(), to.top, to.bottom,
                       r.top, r.bottom);
  return r.IsEmpty() ? RECT{} : r;
}

}  // namespace platform
