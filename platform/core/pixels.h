// The pixel loops every paint of a skinned screen runs, on raw 32-bit pixels
// (0xAARRGGBB): the smooth stretch and the colour key's cut-out.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/types.h"

namespace platform {

struct PixelRows {
  std::uint32_t* bits = nullptr;
  int stride = 0;  // pixels from one row to the next
  int width = 0;
  int height = 0;
  std::uint32_t* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * stride; }
};

// Stretches `from` of `source` onto `to` of `target`, writing only the target
// pixels inside the `clip` rectangles (and inside `to` and the target).
// Rectangles listed in bands of equal rows, as a region lists them, share
// their work. Bilinear between pixel centres; at equal sizes an exact copy.
// Each target pixel depends only on its own position, so stretching part of
// the target gives exactly the pixels a whole stretch gives there: a partial
// repaint matches a full one. With a `key`, the pixels that are the key
// colour are exactly those the stretch without it gives (the see-through
// outline does not move); any other target pixel whose blend would touch a
// source pixel of that colour blends only its neighbours of other colours,
// so no tinted fringe shows. Written pixels are opaque. `from` is clipped to
// the source.
void StretchPixels(const PixelRows& source, const RECT& from, const PixelRows& target, const RECT& to,
                   std::span<const RECT> clip, const COLORREF* key);

// Makes the pixels of `key` (0xRRGGBB) and the wholly transparent ones
// transparent black in one row of `count` pixels and records in `shape` which
// pixels show (1) and which not (0); whether any entry of `shape` changed.
bool CutOutKey(std::uint32_t* row, std::uint8_t* shape, int count, std::uint32_t key);

// The stretch's two blends: the vertical one of two rows with one weight
// (bytes), the horizontal one of a row's columns with a weight each (pixels,
// marking in `keyed` the columns whose neighbours hold `key`). `wide` takes
// the processor's wide vectors where it has them (Wide()); the results are
// the same, bit for bit, as the portable loops give.
namespace blend {
bool Wide();
void Rows(const std::uint8_t* a, const std::uint8_t* b, int w, std::uint8_t* out, int bytes, bool wide);
void Columns(const std::uint32_t* src, const std::int32_t* first, const std::int32_t* second,
             const std::uint32_t* weight, std::uint32_t* out, std::uint8_t* keyed, std::uint32_t key, int count,
             bool wide);
}  // namespace blend

}  // namespace platform
