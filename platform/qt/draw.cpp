#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/fonts.h"
#include "platform/qt/draw_impl.h"

namespace platform {

// ---- Picture ---------------------------------------------------------------

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;
Picture::Picture(std::shared_ptr<const Impl> d) : d_(std::move(d)) {}

bool Picture::IsNull() const { return !d_ || d_->image.isNull(); }
int Picture::Width() const { return IsNull() ? 0 : d_->image.width(); }
int Picture::Height() const { return IsNull() ? 0 : d_->image.height(); }

COLORREF Picture::Pixel(int x, int y) const {
  if (IsNull() || !d_->image.rect().contains(x, y)) return 0;
  return FromQRgb(d_->image.pixel(x, y));
}

int Picture::Alpha(int x, int y) const {
  if (IsNull() || !d_->image.rect().contains(x, y)) return 0;
  return qAlpha(d_->image.pixel(x, y));
}

Picture PictureFromImage(QImage image) {
  if (image.isNull()) return Picture();
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
  }
  auto impl = std::make_shared<Picture::Impl>();
  impl->image = std::move(image);
  return Picture(std::move(impl));
}

const QImage* ImageOf(const Picture& picture) {
  return picture.IsNull() ? nullptr : &picture.impl()->image;
}

Picture Picture::FromEncoded(const void* data, std::size_t size) {
  if (data == nullptr || size == 0 || size > 0x7FFFFFFF) return Picture();
  QImage image;
  if (!image.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size))) return Picture();
  return PictureFromImage(std::move(image));
}

bool Picture::SavePng(const std::string& path) const {
  return !IsNull() && d_->image.save(QString::fromStdString(path), "PNG");
}

// ---- Canvas ----------------------------------------------------------------

Canvas::Canvas(int width, int height, COLORREF fill) : d_(std::make_unique<Impl>()) {
  d_->image = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  d_->image.fill(ToQColor(fill));
}
Canvas::~Canvas() = default;
int Canvas::Width() const { return d_->image.width(); }
int Canvas::Height() const { return d_->image.height(); }
COLORREF Canvas::Pixel(int x, int y) const {
  if (!d_->image.rect().contains(x, y)) return 0;
  return FromQRgb(d_->image.pixel(x, y));
}
Picture Canvas::Snapshot() const { return PictureFromImage(d_->image.copy()); }

// ---- Fonts -----------------------------------------------------------------

QString FontFamily() { return QStringLiteral("WenQuanYi Micro Hei"); }

namespace {

// Hangul first from the Korean UI font; what it lacks from the shared one.
QStringList FamiliesOf(FontScript script) {
  if (script == FontScript::Hangul) return {QStringLiteral("NanumBarunGothic"), FontFamily()};
  return {FontFamily()};
}

using FontTable = std::array<QFont, kFontCount>;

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

QString DrawnText(const std::u16string& text) {
  QString s = ToQString(text);
  s.remove(QChar('\r'));
  return s;
}

}  // namespace

const QFont& FontAt(int index, FontScript script) {
  static FontTable* fonts = MakeFontTable(FontScript::Default);
  static FontTable* hangul = MakeFontTable(FontScript::Hangul);
  const FontTable& table = script == FontScript::Hangul ? *hangul : *fonts;
  return table[static_cast<size_t>(ClampFontIndex(index))];
}

SIZE TextExtent(const std::u16string& text, int fontIndex, UINT format, int wrapWidth) {
  const QFontMetrics metrics(FontAt(fontIndex, ScriptOfText(text)));
  const QString s = DrawnText(text);
  if (format & DT_SINGLELINE) return {metrics.horizontalAdvance(s), metrics.height()};
  const int flags = (format & DT_WORDBREAK) ? Qt::TextWordWrap : 0;
  const QRect r = metrics.boundingRect(QRect(0, 0, std::max(wrapWidth, 1), 1 << 20), flags, s);
  return {r.width(), r.height()};
}

int FittingFontIndex(const std::u16string& text, int fontIndex, const RECT& rect, UINT format) {
  auto fits = [&](int index) {
    const SIZE extent = TextExtent(text, index, format, rect.Width());
    // Wrapped text must fit the height; a line, the width.
    return (format & DT_WORDBREAK) ? extent.cy <= rect.Height() : extent.cx <= rect.Width();
  };
  if (text.empty() || fits(fontIndex)) return fontIndex;
  for (int px = FontPixelHeight(fontIndex) - 1; px > kMinFittingFontPixels; --px) {
    if (fits(px)) return px;
  }
  return kMinFittingFontPixels;
}

// ---- Painter ---------------------------------------------------------------

Painter::Painter(Canvas& canvas) : d_(std::make_unique<Impl>()) {
  d_->owned = std::make_unique<QPainter>(&canvas.impl()->image);
  d_->painter = d_->owned.get();
  d_->width = canvas.Width();
  d_->height = canvas.Height();
}
Painter::Painter(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
Painter::~Painter() = default;

int Painter::Width() const { return d_->width; }
int Painter::Height() const { return d_->height; }

void Painter::DrawPicture(const Picture& picture, int x, int y) {
  const QImage* img = ImageOf(picture);
  if (!img || !d_->painter) return;
  QPainter& p = *d_->painter;
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QPoint(x, y), *img);
  p.restore();
}

void Painter::CopyArea(const Picture& source, const RECT& area) {
  Blit(source, area, {area.left, area.top});
}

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
void StretchImage(QPainter* p, const QImage& img, const RECT& from, const RECT& to) {
  if (!p || from.IsEmpty() || to.IsEmpty()) return;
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
  const QImage& src = source.impl()->image;
  StretchImage(d_->painter, src, from, to);
  if (!d_->painter || from.IsEmpty() || to.IsEmpty()) return;
  if (from.Width() == to.Width() && from.Height() == to.Height()) return;  // exact copy already
  auto* target = dynamic_cast<QImage*>(d_->painter->device());
  if (!target) return;
  // Where a blended pixel drew on a key-coloured source pixel, take the
  // nearest source pixel instead: exactly the key, or exactly its neighbour.
  const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFFu;
  const QRect src_rect = ToQRect(from).intersected(src.rect());
  QRect area = ToQRect(to).intersected(target->rect());
  if (d_->painter->hasClipping()) area = area.intersected(d_->painter->clipBoundingRect().toAlignedRect());
  if (src_rect.isEmpty() || area.isEmpty()) return;
  const QRegion clip = d_->painter->hasClipping() ? d_->painter->clipRegion() : QRegion(area);
  const double fx = static_cast<double>(from.Width()) / to.Width();
  const double fy = static_cast<double>(from.Height()) / to.Height();
  // near[i]: the 2 x 2 source block whose top-left is pixel i holds the key.
  const int sw = src_rect.width(), sh = src_rect.height();
  std::vector<std::uint8_t> near(static_cast<size_t>(sw + 1) * (sh + 1), 0);
  bool any = false;
  for (int y = 0; y < sh; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(src_rect.top() + y)) + src_rect.left();
    for (int x = 0; x < sw; ++x) {
      if ((line[x] & 0xFFFFFFu) != k) continue;
      any = true;
      // Every block that contains (x, y): top-left at (x or x-1, y or y-1), kept
      // at index + 1 so that -1 stays in range.
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) near[static_cast<size_t>(y + dy) * (sw + 1) + (x + dx)] = 1;
      }
    }
  }
  if (!any) return;
  std::vector<int> col_block(static_cast<size_t>(area.width())), col_near(static_cast<size_t>(area.width()));
  for (int x = area.left(); x <= area.right(); ++x) {
    const double sx = from.left + (x - to.left + 0.5) * fx - 0.5;
    const int x0 = std::clamp(static_cast<int>(std::floor(sx)) - src_rect.left(), -1, sw - 1);
    col_block[static_cast<size_t>(x - area.left())] = x0 + 1;
    col_near[static_cast<size_t>(x - area.left())] =
        std::clamp(static_cast<int>(from.left + (x - to.left + 0.5) * fx), src_rect.left(), src_rect.right());
  }
  for (const QRect& band : clip) {
    const QRect r = band.intersected(area);
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const double sy = from.top + (y - to.top + 0.5) * fy - 0.5;
      const int y0 = std::clamp(static_cast<int>(std::floor(sy)) - src_rect.top(), -1, sh - 1);
      const std::uint8_t* near_row = near.data() + static_cast<size_t>(y0 + 1) * (sw + 1);
      const int ny = std::clamp(static_cast<int>(from.top + (y - to.top + 0.5) * fy), src_rect.top(), src_rect.bottom());
      const QRgb* src_row = reinterpret_cast<const QRgb*>(src.constScanLine(ny));
      auto* line = reinterpret_cast<QRgb*>(target->scanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) {
        const size_t i = static_cast<size_t>(x - area.left());
        if (near_row[col_block[i]]) line[x] = src_row[col_near[i]] | 0xFF000000u;
      }
    }
  }
}

void Painter::FillRect(const RECT& rect, COLORREF colour) {
  if (rect.IsEmpty() || !d_->painter) return;
  QPainter& p = *d_->painter;
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(ToQRect(rect), ToQColor(colour));
  p.restore();
}

void Painter::Rectangle(const RECT& rect, COLORREF pen, COLORREF brush) {
  if (rect.IsEmpty()) return;
  FillRect(rect, pen);
  RECT inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  FillRect(inner, brush);
}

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
