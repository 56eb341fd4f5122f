/*
 * Implements pictures, canvases, fonts and painters on top of the toolkit's images and painters. A
 * picture shares an immutable Impl holding a 32-bit image. That image is either made at once or,
 * for a deferred picture, decoded from its encoded bytes on first use by Image(), once across
 * threads. A canvas owns an RGB32 image that may carry a device pixel ratio, and a Painter either
 * owns a QPainter on such a canvas or wraps one handed to it. Most drawing switches to Source
 * composition so pixels are replaced, not blended, and stretches prefer the project's
 * StretchPixels over the toolkit's scaling.
 */
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "platform/core/pixels.h"
#include "platform/core/resfile.h"
#include "platform/fonts.h"
#include "platform/qt/draw_impl.h"
#include "platform/skin.h"

namespace platform {

// ---- Picture ---------------------------------------------------------------

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;
Picture::Picture(std::shared_ptr<const Impl> d) : d_(std::move(d)) {}

// IsNull goes through Image(), so asking it of a deferred picture decodes the bytes; Width,
// Height, Pixel and Alpha rely on that and then read the image field directly.
bool Picture::IsNull() const { return !d_ || d_->Image().isNull(); }
int Picture::Width() const { return IsNull() ? 0 : d_->image.width(); }
int Picture::Height() const { return IsNull() ? 0 : d_->image.height(); }

// A null picture or a point outside the image reads as 0, the same value as a black pixel.
COLORREF Picture::Pixel(int x, int y) const {
  if (IsNull() || !d_->image.rect().contains(x, y)) return 0;
  return FromQRgb(d_->image.pixel(x, y));
}

// For an RGB32 picture every pixel reports alpha 255; only ARGB32_Premultiplied pictures vary.
int Picture::Alpha(int x, int y) const {
  if (IsNull() || !d_->image.rect().contains(x, y)) return 0;
  return qAlpha(d_->image.pixel(x, y));
}

namespace {

// Rejects null or empty input, and sizes too large for the int that Decode passes to loadFromData.
bool InEncodedLimit(const void* data, std::size_t size) { return data != nullptr && size > 0 && size <= 0x7FFFFFFF; }

// The two formats every drawing path expects.
QImage Normalised(QImage image) {
  // Images already in one of the two formats come back without conversion; others become
  // premultiplied ARGB when they have an alpha channel (a transparent indexed PNG, say), else
  // RGB32.
  if (image.isNull() || image.format() == QImage::Format_RGB32 ||
      image.format() == QImage::Format_ARGB32_Premultiplied) {
    return image;
  }
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

// Stored pixels (resfile.h) unpacked straight into a picture's own format.
QImage Unpacked(std::span<const std::uint8_t> bytes, const StoredPicture& stored) {
  // UnpackPixels writes one contiguous span, so rows must be tightly packed (bytesPerLine equal to
  // width times four); a failed allocation or padded rows yield a null image instead of a span
  // that misses pixels.
  QImage image(stored.width, stored.height,
               stored.kind == PixelKind::Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(stored.width * sizeof(std::uint32_t))) {
    return QImage();
  }
  const std::span<std::uint32_t> pixels(reinterpret_cast<std::uint32_t*>(image.bits()),
                                        static_cast<std::size_t>(stored.width) * static_cast<std::size_t>(stored.height));
  return UnpackPixels(bytes, pixels) ? image : QImage();
}

// Three paths: the project's stored format, PNG by signature, and anything else left to the
// toolkit to recognise; every failure returns a null image.
QImage Decode(const void* data, std::size_t size) {
  if (!InEncodedLimit(data, size)) return QImage();
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data), size);
  // Marked bytes are ours: a header that does not read is a damaged picture,
  // not something for the toolkit's decoders to guess at.
  if (HasStoredPictureMark(bytes)) {
    const std::optional<StoredPicture> stored = StoredPictureOf(bytes);
    return stored ? Unpacked(bytes, *stored) : QImage();
  }
  // A PNG (the program's icon) goes straight to the toolkit's own decoder:
  // a loader left to find the format loads every image plugin to ask each.
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const bool png = size >= sizeof(kPngSignature) &&
                   std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
  QImage image;
  if (png) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(size));
    QImageReader reader(&buffer, "PNG");
    reader.setAutoDetectImageFormat(false);
    // A read that fails gives a null image, which Normalised passes through unchanged.
    image = reader.read();
  } else if (!image.loadFromData(bytes.data(), static_cast<int>(size))) {
    return QImage();
  }
  return Normalised(std::move(image));
}

}  // namespace

// Double-checked decoding: the acquire load lets decoded pictures skip the mutex, the relaxed
// re-check under the lock stops a second thread decoding again, and the release store publishes
// the image to later acquire loads. Once decoded is true the image is never written again, so the
// returned reference stays valid while the Impl lives.
const QImage& Picture::Impl::Image() const {
  if (!decoded.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(decoding);
    if (!decoded.load(std::memory_order_relaxed)) {
      image = Decode(encoded, encodedSize);
      decoded.store(true, std::memory_order_release);
    }
  }
  return image;
}

// A null image gives a default Picture with no Impl, which IsNull reports as null.
Picture PictureFromImage(QImage image) {
  if (image.isNull()) return Picture();
  auto impl = std::make_shared<Picture::Impl>();
  impl->image = Normalised(std::move(image));
  return Picture(std::move(impl));
}

// IsNull has already forced any deferred decoding, so the image read here is complete.
const QImage* ImageOf(const Picture& picture) {
  return picture.IsNull() ? nullptr : &picture.impl()->image;
}

Picture Picture::FromEncoded(const void* data, std::size_t size) { return PictureFromImage(Decode(data, size)); }

// The owner keeps the bytes at data alive for as long as the picture is shared; decoded starts
// false so the first Image() call decodes them. Invalid input gives a null picture at once,
// without waiting for first use.
Picture Picture::Deferred(std::shared_ptr<const void> owner, const void* data, std::size_t size) {
  if (!InEncodedLimit(data, size)) return Picture();
  auto impl = std::make_shared<Picture::Impl>();
  impl->owner = std::move(owner);
  impl->encoded = data;
  impl->encodedSize = size;
  impl->decoded.store(false, std::memory_order_relaxed);
  return Picture(std::move(impl));
}

// Only bytes in the stored format have a header that can be read without decoding; a decoded
// picture, a null one (IsDecoded is true without an Impl) or other encodings fall back to Size().
SIZE Picture::SizeWithoutDecoding() const {
  if (!IsDecoded()) {
    const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(d_->encoded), d_->encodedSize);
    if (const std::optional<StoredPicture> stored = StoredPictureOf(bytes)) return {stored->width, stored->height};
  }
  return Size();
}

// A picture without an Impl counts as decoded, so callers have nothing to wait for.
bool Picture::IsDecoded() const { return !d_ || d_->decoded.load(std::memory_order_acquire); }

void Picture::DecodeNow() const {
  if (d_) d_->Image();
}

bool Picture::SavePng(const std::string& path) const {
  return !IsNull() && d_->image.save(QString::fromStdString(path), "PNG");
}

// ---- Canvas ----------------------------------------------------------------

QSize DeviceSize(QSize size, double ratio) {
  return {DeviceEdge(size.width(), ratio), DeviceEdge(size.height(), ratio)};
}

// Negative sizes become 0, and a ratio of 0, below 0 or exactly 1 is treated as unscaled. At ratio
// 1.5 a 100 by 50 canvas holds an image of DeviceEdge(100, 1.5) by DeviceEdge(50, 1.5) device
// pixels tagged with 1.5, so painters draw in window coordinates.
Canvas::Canvas(int width, int height, COLORREF fill, double ratio) : d_(std::make_unique<Impl>()) {
  d_->width = std::max(width, 0);
  d_->height = std::max(height, 0);
  const bool scaled = ratio > 0.0 && ratio != 1.0;
  d_->image = QImage(DeviceSize({d_->width, d_->height}, scaled ? ratio : 1.0), QImage::Format_RGB32);
  if (scaled) d_->image.setDevicePixelRatio(ratio);
  d_->image.fill(ToQColor(fill));
}
Canvas::~Canvas() = default;
int Canvas::Width() const { return d_->width; }
int Canvas::Height() const { return d_->height; }
// Read back from the image, so an unscaled canvas reports 1.0 whatever ratio it was given.
double Canvas::Ratio() const { return d_->image.devicePixelRatio(); }
// x and y index the image's device pixels, which differ from window coordinates when the ratio is
// not 1.
COLORREF Canvas::Pixel(int x, int y) const {
  if (!d_->image.rect().contains(x, y)) return 0;
  return FromQRgb(d_->image.pixel(x, y));
}
// The copy keeps every device pixel, so a snapshot of a scaled canvas is larger in pixels than the
// canvas's Width and Height.
Picture Canvas::Snapshot() const {
  QImage pixels = d_->image.copy();
  pixels.setDevicePixelRatio(1.0);  // a picture is plain pixels
  return PictureFromImage(std::move(pixels));
}

// ---- Fonts -----------------------------------------------------------------

QString FontFamily() { return QStringLiteral("WenQuanYi Micro Hei"); }

namespace {

// Hangul first from the Korean UI font; what it lacks from the shared one.
QStringList FamiliesOf(FontScript script) {
  if (script == FontScript::Hangul) return {QStringLiteral("NanumBarunGothic"), FontFamily()};
  return {FontFamily()};
}

using FontTable = std::array<QFont, kFontCount>;

// Each index gets its pixel size from FontPixelHeight and the same antialiasing and hinting
// preferences; the table is allocated once and kept for the life of the process.
FontTable* MakeFontTable(FontScript script) {
  auto* table = new FontTable();
  for (int k = 0; k < kFontCount; ++k) {
    QFont f;
    f.setFamilies(FamiliesOf(script));
    f.setPixelSize(FontPixelHeight(k));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    (*table)[static_cast<size_t>(k)] = f;
  }
  return table;
}

// Removing carriage returns turns "\r\n" into a single '\n', the only line break the toolkit's
// layout uses.
QString DrawnText(const std::u16string& text) {
  QString s = ToQString(text);
  s.remove(QChar('\r'));
  return s;
}

}  // namespace

// Both tables are built on the first call, as function statics, and the index is clamped, so any
// int picks a valid font.
const QFont& FontAt(int index, FontScript script) {
  static FontTable* fonts = MakeFontTable(FontScript::Default);
  static FontTable* hangul = MakeFontTable(FontScript::Hangul);
  const FontTable& table = script == FontScript::Hangul ? *hangul : *fonts;
  return table[static_cast<size_t>(ClampFontIndex(index))];
}

// Single-line text is measured as one advance and one font line height. Otherwise the text is laid
// out in a box wrapWidth wide (at least 1) and 1 << 20 tall, so that only the width constrains it.
SIZE TextExtent(const std::u16string& text, int fontIndex, UINT format, int wrapWidth) {
  const QFontMetrics metrics(FontAt(fontIndex, ScriptOfText(text)));
  const QString s = DrawnText(text);
  if (format & DT_SINGLELINE) return {metrics.horizontalAdvance(s), metrics.height()};
  const int flags = (format & DT_WORDBREAK) ? Qt::TextWordWrap : 0;
  const QRect r = metrics.boundingRect(QRect(0, 0, std::max(wrapWidth, 1), 1 << 20), flags, s);
  return {r.width(), r.height()};
}

namespace {

// Whether a text of one line, placed in `rect` as DrawText places it, keeps
// its ink inside the rectangle's height (descenders included).
bool LineInkFitsHeight(const std::u16string& text, int fontIndex, const RECT& rect, UINT format) {
  const QFontMetrics metrics(FontAt(fontIndex, ScriptOfText(text)));
  const QString s = DrawnText(text);
  // Text with several lines is not measured here and counts as fitting.
  if (s.contains(QChar('\n'))) return true;
  int top = 0;  // the line's top, from the rectangle's
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) {
    top = (rect.Height() - metrics.height()) / 2;
  } else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) {
    top = rect.Height() - metrics.height();
  }
  const QRect ink = metrics.tightBoundingRect(s).translated(0, top + metrics.ascent());
  // Text with no ink, spaces only say, always fits.
  return ink.isEmpty() || (ink.top() >= 0 && ink.bottom() < rect.Height());
}

}  // namespace

// Empty text keeps the requested index; otherwise LargestFittingFont tries candidate indices
// against the same measures DrawText and TextExtent use.
int FittingFontIndex(const std::u16string& text, int fontIndex, const RECT& rect, UINT format) {
  auto fits = [&](int index) {
    const SIZE extent = TextExtent(text, index, format, rect.Width());
    // Wrapped text must fit the height; a line, the width, and its ink the
    // height.
    if (format & DT_WORDBREAK) return extent.cy <= rect.Height();
    return extent.cx <= rect.Width() && LineInkFitsHeight(text, index, rect, format);
  };
  if (text.empty()) return fontIndex;
  return LargestFittingFont(fontIndex, fits);
}

// ---- Painter ---------------------------------------------------------------

Painter::Painter(Canvas& canvas) : d_(std::make_unique<Impl>()) {
  // The painter stays active on the canvas's image for the Painter's whole life, so the canvas
  // must outlive it.
  d_->owned = std::make_unique<QPainter>(&canvas.impl()->image);
  d_->painter = d_->owned.get();
  d_->width = canvas.Width();
  d_->height = canvas.Height();
  d_->ratio = canvas.Ratio();
}
// Wraps an Impl built elsewhere in the platform, whose painter may be borrowed, with owned left
// empty.
Painter::Painter(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
Painter::~Painter() = default;

int Painter::Width() const { return d_->width; }
int Painter::Height() const { return d_->height; }
double Painter::PixelRatio() const { return d_->ratio; }

void Painter::DrawPicture(const Picture& picture, int x, int y) {
  const QImage* img = ImageOf(picture);
  if (!img || !d_->painter) return;
  QPainter& p = *d_->painter;
  p.save();
  // Source composition makes a picture's alpha pixels replace what lies beneath instead of
  // blending with it.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QPoint(x, y), *img);
  p.restore();
}

void Painter::CopyArea(const Picture& source, const RECT& area) {
  Blit(source, area, {area.left, area.top});
}

// The source rectangle is clipped to the image, and the destination moves by the part cut away:
// from {-5, 0, 10, 10} to {20, 0} copies the image's columns 0 to 9 to x = 20 + 0 - (-5) = 25.
void Painter::Blit(const Picture& source, const RECT& from, POINT to) {
  const QImage* img = ImageOf(source);
  if (!img || !d_->painter || from.IsEmpty()) return;
  QRect src = ToQRect(from);
  QRect clipped = src.intersected(img->rect());
  if (clipped.isEmpty()) return;
  QPoint dst(to.x + clipped.left() - src.left(), to.y + clipped.top() - src.top());
  QPainter& p = *d_->painter;
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(dst, *img, clipped);
  p.restore();
}

namespace {

// The stride is counted in 32-bit pixels, hence bytesPerLine divided by four.
PixelRows RowsOf(const QImage& image) {
  // Only the target is written; the source is read through the same view.
  auto* bits = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image.constBits()));
  return {bits, static_cast<int>(image.bytesPerLine() / 4), image.width(), image.height()};
}

bool IsOpaque32(const QImage& image) { return image.format() == QImage::Format_RGB32; }
bool IsWritable32(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

// The image a painter draws on, when its pixels can be written directly.
QImage* TargetImage(QPainter* p) {
  // Direct writes need an active painter with no transform whose device is a 32-bit QImage; a
  // painter on a widget, or one that is translated or scaled, falls back to the toolkit.
  if (!p || !p->isActive() || !p->transform().isIdentity()) return nullptr;
  auto* target = dynamic_cast<QImage*>(p->device());
  return target && IsWritable32(*target) ? target : nullptr;
}

// The project's own stretch where both sides are plain 32-bit pixels: it
// draws a clipped part exactly as the whole, and takes a few milliseconds
// where the toolkit's path takes several times that. On a target with a
// pixel ratio it writes the device pixels of `to` and of the clip, as the
// toolkit's own fills and clips round them.
bool StretchDirect(QPainter* p, const QImage& img, const RECT& from, const RECT& to, const COLORREF* key) {
  QImage* target = TargetImage(p);
  // Only an opaque RGB32 source qualifies; a premultiplied source goes the toolkit's way.
  if (!target || !IsOpaque32(img)) return false;
  const double ratio = target->devicePixelRatio();
  const auto device = [ratio](const RECT& r) { return ratio == 1.0 ? r : DeviceArea(r, ratio); };
  const RECT dstArea = device(to);
  const PixelRows src = RowsOf(img);
  PixelRows dst = RowsOf(*target);
  // The target is written, so its pointer comes from bits() rather than the const view RowsOf
  // takes.
  dst.bits = reinterpret_cast<std::uint32_t*>(target->bits());
  if (!p->hasClipping()) {
    StretchPixels(src, from, dst, dstArea, {&dstArea, 1}, key);
    return true;
  }
  std::vector<RECT> clip;
  // Each clip rectangle's inclusive right and bottom become exclusive edges before conversion to
  // device pixels.
  for (const QRect& r : p->clipRegion()) clip.push_back(device({r.left(), r.top(), r.right() + 1, r.bottom() + 1}));
  StretchPixels(src, from, dst, dstArea, clip, key);
  return true;
}

// A keyed stretch on a target the direct path cannot write: the project's
// stretch fills an image of the device pixels of `to`, which is then copied
// pixel for pixel, as the toolkit's smooth stretch would blend the key.
void StretchKeyedThroughImage(QPainter* p, const QImage& img, const RECT& from, const RECT& to, COLORREF key) {
  const double ratio = p->device()->devicePixelRatio();
  const RECT device = ratio == 1.0 ? to : DeviceArea(to, ratio);
  QImage stretched(device.Width(), device.Height(), QImage::Format_RGB32);
  if (stretched.isNull()) return;
  // A source with alpha is flattened to RGB32, so the key is matched against plain colours.
  const QImage source = IsOpaque32(img) ? img : img.convertToFormat(QImage::Format_RGB32);
  PixelRows dst = RowsOf(stretched);
  dst.bits = reinterpret_cast<std::uint32_t*>(stretched.bits());
  const RECT whole{0, 0, device.Width(), device.Height()};
  StretchPixels(RowsOf(source), from, dst, whole, {&whole, 1}, &key);
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Device pixel for device pixel: the painter's own scaling is undone.
  if (ratio != 1.0) p->setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio), true);
  p->drawImage(QPoint(device.left, device.top), stretched);
  p->restore();
}

// Tried in order: the direct path, the keyed path through an image, then the toolkit. A toolkit
// copy of equal size is unscaled; a differing size is drawn with smooth scaling.
void StretchImage(QPainter* p, const QImage& img, const RECT& from, const RECT& to, const COLORREF* key = nullptr) {
  if (!p || from.IsEmpty() || to.IsEmpty()) return;
  if (StretchDirect(p, img, from, to, key)) return;
  if (key) {
    StretchKeyedThroughImage(p, img, from, to, *key);
    return;
  }
  QRect src = ToQRect(from);
  QRect dst = ToQRect(to);
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_Source);
  if (src.size() == dst.size()) {
    p->drawImage(dst.topLeft(), img, src);
  } else {
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(QRectF(dst), img, QRectF(src));
  }
  p->restore();
}
}  // namespace

void Painter::Stretch(const Picture& source, const RECT& from, const RECT& to) {
  if (const QImage* img = ImageOf(source)) StretchImage(d_->painter, *img, from, to);
}

void Painter::Stretch(const Canvas& source, const RECT& from, const RECT& to) {
  StretchImage(d_->painter, source.impl()->image, from, to);
}

void Painter::StretchKeyed(const Canvas& source, const RECT& from, const RECT& to, COLORREF key) {
  StretchImage(d_->painter, source.impl()->image, from, to, &key);
}

// An existing clip is intersected, so successive calls can only narrow it.
void Painter::SetClip(const RECT& area) {
  if (!d_->painter) return;
  d_->painter->setClipRect(ToQRect(area), d_->painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

// The clip's bounding rectangle is rounded outward to whole pixels and limited to the painter's
// size; QRect's inclusive edges become exclusive, so QRect(10, 10, 5, 5) gives {10, 10, 15, 15}.
RECT Painter::ClipBox() const {
  const RECT all{0, 0, d_->width, d_->height};
  if (!d_->painter || !d_->painter->hasClipping()) return all;
  const QRect r = d_->painter->clipBoundingRect().toAlignedRect().intersected(ToQRect(all));
  if (r.isEmpty()) return {};
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void Painter::FillRect(const RECT& rect, COLORREF colour) {
  if (rect.IsEmpty() || !d_->painter) return;
  QPainter& p = *d_->painter;
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(ToQRect(rect), ToQColor(colour));
  p.restore();
}

// The frame is one pixel wide: the whole rectangle in the pen colour, then the inner one in the
// brush colour; a rectangle two pixels wide or high has an empty inner part and shows only the
// pen.
void Painter::Rectangle(const RECT& rect, COLORREF pen, COLORREF brush) {
  if (rect.IsEmpty()) return;
  FillRect(rect, pen);
  RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  FillRect(inner, brush);
}

// Centring takes precedence over right alignment, and vertical alignment applies only to
// single-line text. Glyphs are drawn with SourceOver so their antialiased edges blend with the
// background.
void Painter::DrawText(const std::u16string& text, const RECT& rect, int fontIndex, COLORREF colour,
                       UINT format) {
  if (!d_->painter || text.empty()) return;
  QPainter& p = *d_->painter;
  const QString s = DrawnText(text);
  int flags = 0;
  if (format & DT_CENTER) {
    flags |= Qt::AlignHCenter;
  } else if (format & DT_RIGHT) {
    flags |= Qt::AlignRight;
  } else {
    flags |= Qt::AlignLeft;
  }
  if (format & DT_SINGLELINE) {
    flags |= Qt::TextSingleLine;
    if (format & DT_VCENTER) {
      flags |= Qt::AlignVCenter;
    } else if (format & DT_BOTTOM) {
      flags |= Qt::AlignBottom;
    } else {
      flags |= Qt::AlignTop;
    }
  } else {
    flags |= Qt::AlignTop;
  }
  if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  p.save();
  p.setFont(FontAt(fontIndex, ScriptOfText(text)));
  p.setPen(ToQColor(colour));
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  QRect r = ToQRect(rect);
  // Without DT_NOCLIP an empty rectangle draws nothing and the text is clipped to the rectangle;
  // with it, the text may spill past its edges.
  if (!(format & DT_NOCLIP)) {
    if (r.isEmpty()) {
      p.restore();
      return;
    }
    p.setClipRect(r, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  } else {
    flags |= Qt::TextDontClip;
  }
  p.drawText(r, flags, s);
  p.restore();
}

}  // namespace platform
