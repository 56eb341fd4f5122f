// Rectangle helpers the caption tests share.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace captiontest {

// Edges count as inside, since every comparison allows equality, so a rectangle equal to outer
// passes.
inline bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Gives left, top, right and bottom in that order: {1, 2, 30, 40} reads "(1, 2, 30, 40)".
inline std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

}  // namespace captiontest
