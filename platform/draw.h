// Pictures, off-screen canvases and the painter that draws on them and on
// windows. Coordinates are pixels; rectangles are [left, right) x [top, bottom).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/types.h"

namespace platform {

// An immutable picture (a skin bitmap). Cheap to copy; a default-constructed
// one is null and draws nothing.
class Picture {
 public:
  Picture();
  ~Picture();
  Picture(const Picture&);
  Picture& operator=(const Picture&);

  bool IsNull() const;
  int Width() const;   // 0 when null
  int Height() const;  // 0 when null
  SIZE Size() const { return {Width(), Height()}; }
  // Colour of one pixel; 0 outside the picture or when null.
  COLORREF Pixel(int x, int y) const;
  // 0 (see-through) to 255 (opaque); 0 outside the picture.
  int Alpha(int x, int y) const;

  // Decodes the resource library's stored pixels (StoredPictureOf in
  // core/resfile.h), PNG or any format the image loader knows; null on
  // failure.
  static Picture FromEncoded(const void* data, std::size_t size);
  // The same, decoded on first use instead (then null if the bytes are no
  // picture), so start-up pays only for the pictures a screen shows; `owner`
  // keeps the bytes alive. Copies share the one decoding.
  static Picture Deferred(std::shared_ptr<const void> owner, const void* data, std::size_t size);
  // Size() without decoding a deferred picture whose stored pixels name
  // their size (core/resfile.h); any other picture is decoded for it. A
  // damaged picture may name a size and still decode to null.
  SIZE SizeWithoutDecoding() const;
  // False while a deferred picture waits for its first use.
  bool IsDecoded() const;
  // Decodes a deferred picture now rather than at its first use.
  void DecodeNow() const;
  bool SavePng(const std::string& path) const;

  struct Impl;
  const Impl* impl() const { return d_.get(); }
  explicit Picture(std::shared_ptr<const Impl> d);

 private:
  std::shared_ptr<const Impl> d_;
};

// An opaque off-screen drawing surface of a fixed size, for composing a
// screen at its design size before it is stretched onto the window. With a
// `ratio` it is drawn on as a window of that size on a scaled desktop is:
// coordinates in its width and height, pixels `ratio` times as many.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = 0, double ratio = 1.0);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const;
  int Height() const;
  double Ratio() const;
  // Its own pixels (at a ratio, device pixels); the snapshot holds them all.
  COLORREF Pixel(int x, int y) const;
  Picture Snapshot() const;

  struct Impl;
  Impl* impl() const { return d_.get(); }

 private:
  std::unique_ptr<Impl> d_;
};

// Draws on a canvas or, inside Window::OnPaint, on the window. Every
// operation is clipped to the target (and, on a window, to the area being
// repainted). Colours are exact: no operation but text and stretching blends.
class Painter {
 public:
  explicit Painter(Canvas& canvas);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  int Width() const;
  int Height() const;
  // Device pixels per unit of its coordinates: the desktop's scaling on a
  // window (1.25, 1.5, 2, ...), 1 on a plain canvas. Text, fills and
  // stretches are drawn at device pixels, sharp at every ratio.
  double PixelRatio() const;

  // The whole picture with its top-left corner at (x, y).
  void DrawPicture(const Picture& picture, int x, int y);
  // Copies the area of `source` to the same coordinates here (the hover and
  // selected copies); the part outside the source picture is left as it is.
  void CopyArea(const Picture& source, const RECT& area);
  // Copies `from` of `source` to `to` here (sprite sheets).
  void Blit(const Picture& source, const RECT& from, POINT to);
  // Smooth stretch of `from` of the source to `to`; at equal sizes an exact
  // copy. A part of `to` (under a clip) gets exactly the pixels a whole
  // stretch gives there. At a pixel ratio the source goes straight to the
  // device pixels of `to` (DeviceArea in skin.h), never through a stretch
  // at 1.
  void Stretch(const Picture& source, const RECT& from, const RECT& to);
  void Stretch(const Canvas& source, const RECT& from, const RECT& to);
  // The same for a picture with a colour key: the pixels of the key colour
  // are exactly those Stretch gives (the see-through outline is the same),
  // and the key is blended into no other pixel, so no tinted fringe of it
  // shows around a see-through area. On every target, at every ratio.
  void StretchKeyed(const Canvas& source, const RECT& from, const RECT& to, COLORREF key);

  // Limits every later operation to `area` as well (partial repaints).
  void SetClip(const RECT& area);
  // The smallest rectangle holding what may be drawn: the area being
  // repainted on a window, the whole target when nothing limits it.
  RECT ClipBox() const;

  // Fills exactly [left, right) x [top, bottom).
  void FillRect(const RECT& rect, COLORREF colour);
  // A rectangle outlined with a 1-pixel pen and filled with a brush, both
  // inside [left, right) x [top, bottom).
  void Rectangle(const RECT& rect, COLORREF pen, COLORREF brush);

  // Text in font `fontIndex` (see fonts.h), transparent background, with the
  // DT_ flags the screens use: DT_LEFT, DT_CENTER or DT_RIGHT; top-aligned
  // (DT_VCENTER and DT_BOTTOM with DT_SINGLELINE); "\r\n" starts a new line
  // unless DT_SINGLELINE; DT_WORDBREAK wraps; clipped to `rect` unless DT_NOCLIP.
  void DrawText(const std::u16string& text, const RECT& rect, int fontIndex, COLORREF colour,
                UINT format);

  struct Impl;
  explicit Painter(std::unique_ptr<Impl> d);

 private:
  std::unique_ptr<Impl> d_;
};

// The size of `text` as DrawText draws it in font `fontIndex` with `format`:
// one line (DT_SINGLELINE), lines split at "\r\n", or wrapped at `wrapWidth`
// (DT_WORDBREAK).
SIZE TextExtent(const std::u16string& text, int fontIndex, UINT format, int wrapWidth);
// The font a caption is drawn in so that it fits `rect`: `fontIndex` when it
// fits, else the largest smaller one that does (a line must fit the width and
// keep its ink inside the height, wrapped text must fit the height), never
// below kMinFittingFontPixels (fonts.h).
int FittingFontIndex(const std::u16string& text, int fontIndex, const RECT& rect, UINT format);

}  // namespace platform
