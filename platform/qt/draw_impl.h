// Inside the platform only: what pictures, canvases and painters hold.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/draw.h"
#include "platform/fonts.h"

namespace platform {

struct Picture::Impl {
  // RGB32 or ARGB32_Premultiplied; for a deferred picture, decoded on first
  // use (null when the bytes are no picture).
  const QImage& Image() const;

  mutable QImage image;
  // A deferred picture's encoded bytes, kept alive by `owner`.
  std::shared_ptr<const void> owner;
  const void* encoded = nullptr;
  std::size_t encodedSize = 0;
  mutable std::atomic<bool> decoded{true};
  mutable std::mutex decoding;
};

struct Canvas::Impl {
  QImage image;  // RGB32, carrying the canvas's ratio
  int width = 0;
  int height = 0;
};

struct Painter::Impl {
  QPainter* painter = nullptr;
  std::unique_ptr<QPainter> owned;
  int width = 0;
  int height = 0;
  double ratio = 1.0;
};

// Device size of `size` window pixels at `ratio` (DeviceEdge in skin.h).
QSize DeviceSize(QSize size, double ratio);

// Wraps a toolkit image as a picture (converted to a 32-bit format).
Picture PictureFromImage(QImage image);
const QImage* ImageOf(const Picture& picture);  // null when the picture is null

// Font k of the shared table (index clamped), for text of the script.
const QFont& FontAt(int index, FontScript script = FontScript::Default);
// The family every font uses, fixed so that drawings do not depend on the machine.
QString FontFamily();

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline QString ToQString(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::u16string FromQString(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

}  // namespace platform
