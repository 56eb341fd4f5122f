#include "res/sheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include "app/core/skin_item.h"
#include "platform/fonts.h"
#include "platform/line_breaks.h"
#include "platform/skin.h"

namespace res {
namespace {

enum class State { Normal, Hover, Selected };

QColor C(int r, int g, int b) { return QColor(r, g, b); }
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
QString ToQString(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// Palette of the stand-in skins: dark body, light text, one accent.
const QColor kBody = C(28, 31, 38);
const QColor kBodyEdge = C(74, 80, 94);
const QColor kCap = C(52, 56, 66);
const QColor kCapTop = C(64, 69, 81);
const QColor kCapHover = C(70, 98, 140);
const QColor kCapHoverTop = C(86, 118, 166);
const QColor kAccent = C(0, 150, 215);
const QColor kAccentTop = C(30, 178, 238);
// Deep enough that light and green captions read on it.
const QColor kSelectedFace = C(0, 84, 140);
const QColor kText = C(GetRValue(kCaptionColour), GetGValue(kCaptionColour), GetBValue(kCaptionColour));
const QColor kTextDim = C(150, 156, 168);

// Smallest size a caption is drawn in: that of the smallest label the
// program draws, so a picture's caption reads as plainly.
constexpr int kSmallestCaptionPx = platform::kMinFittingFontPixels;
// Largest size a caption is drawn in.
constexpr int kLargestCaptionPx = 16;

QFont FontPx(int px) {
  QFont f(QString::fromLatin1(SheetFontFamily()));
  f.setPixelSize(std::max(px, kSmallestCaptionPx));
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// A caption as it is drawn: its font, the box its lines are centred in,
// and the lines, each drawn on its own so that the breaks are ours.
struct CaptionLayout {
  QFont font;
  QRect box;
  QStringList lines;
  int px;
  bool whole;  // false: cut short with an ellipsis
};

// The box a caption is laid out in on its place, 2 pixels in from its sides,
// or its full width where that alone keeps a word whole; and the largest
// size the place's height allows a caption.
QRect CaptionBox(const QRect& r) { return r.adjusted(2, 1, -2, -1); }
QRect FullWidthCaptionBox(const QRect& r) { return r.adjusted(0, 1, 0, -1); }
int LargestCaptionPx(const QRect& r) {
  return std::clamp(r.height() * 2 / 5, kSmallestCaptionPx, kLargestCaptionPx);
}

int LinesHeight(const QFontMetrics& m, qsizetype lines) {
  return static_cast<int>(lines) * m.height() + static_cast<int>(lines - 1) * m.leading();
}

// Where line `index` of `count` starts on its baseline: centred across the
// box, the lines together centred down it.
QPoint LineOrigin(const QFontMetrics& m, const QRect& box, qsizetype count, qsizetype index, const QString& line) {
  const int top = box.top() + (box.height() - LinesHeight(m, count)) / 2;
  return QPoint(box.left() + (box.width() - m.horizontalAdvance(line)) / 2,
                top + m.ascent() + static_cast<int>(index) * m.lineSpacing());
}

// Whether a line fits across the box, its ink within the place.
bool LineFits(const QFontMetrics& m, const QString& line, const QRect& box, const QRect& place) {
  if (m.horizontalAdvance(line) > box.width()) return false;
  const QRect ink = m.boundingRect(line).translated(LineOrigin(m, box, 1, 0, line));
  return ink.left() >= place.left() && ink.right() <= place.right();
}

std::size_t SkipSpaces(std::u16string_view text, std::size_t i) {
  while (i < text.size() && text[i] == u' ') ++i;
  return i;
}

// text[start, end) without the spaces it ends with.
QString LineOf(std::u16string_view text, std::size_t start, std::size_t end) {
  while (end > start && text[end - 1] == u' ') --end;
  return QString::fromUtf16(text.data() + start, static_cast<qsizetype>(end - start));
}

// Where a line lies in its caption: text[start, end).
struct LineSpan {
  std::size_t start, end;
};

// The caption on as few lines as the box's width allows, each line as long
// as it can be and broken only where platform::MayBreakBefore allows; null
// when a piece is wider than the box.
std::optional<std::vector<LineSpan>> BreakIntoLines(std::u16string_view caption, const QFontMetrics& m,
                                                    const QRect& box, const QRect& place) {
  std::vector<LineSpan> lines;
  for (std::size_t start = SkipSpaces(caption, 0); start < caption.size();) {
    std::size_t end = start;  // past the longest line from start that fits
    for (std::size_t e = start + 1; e <= caption.size(); ++e) {
      if (e < caption.size() && !platform::MayBreakBefore(caption, e)) continue;
      if (!LineFits(m, LineOf(caption, start, e), box, place)) break;
      end = e;
    }
    if (end == start) return std::nullopt;
    lines.push_back({start, end});
    start = SkipSpaces(caption, end);
  }
  return lines;
}

// How many lines the box holds at `m`, at least one.
qsizetype LinesHeld(const QFontMetrics& m, const QRect& box) {
  qsizetype lines = 1;
  while (LinesHeight(m, lines + 1) <= box.height()) ++lines;
  return lines;
}

// The caption whole in `box` at `px`; null when a piece is too wide or the
// lines too many for the box.
std::optional<CaptionLayout> WholeIn(const QRect& box, const QRect& place, std::u16string_view caption, int px) {
  const QFont font = FontPx(px);
  const QFontMetrics m(font);
  const std::optional<std::vector<LineSpan>> spans = BreakIntoLines(caption, m, box, place);
  if (!spans || LinesHeight(m, static_cast<qsizetype>(spans->size())) > box.height()) return std::nullopt;
  QStringList lines;
  for (const LineSpan& span : *spans) lines << LineOf(caption, span.start, span.end);
  return CaptionLayout{font, box, lines, px, true};
}

// The box a caption is laid out in whole: 2 pixels in from its place's
// sides, or the place's full width where only that keeps its words whole.
QRect WholeBox(const QRect& place, std::u16string_view caption) {
  const QRect inset = CaptionBox(place);
  for (int px = LargestCaptionPx(place); px >= kSmallestCaptionPx; --px) {
    if (WholeIn(inset, place, caption, px)) return inset;
  }
  return FullWidthCaptionBox(place);
}

// The caption whole on `place` at the largest size from `maxPx` down to the
// smallest; null when it shows whole at none.
std::optional<CaptionLayout> LargestWhole(const QRect& place, std::u16string_view caption, int maxPx) {
  const QRect box = WholeBox(place, caption);
  for (int px = maxPx; px >= kSmallestCaptionPx; --px) {
    if (std::optional<CaptionLayout> layout = WholeIn(box, place, caption, px)) return layout;
  }
  return std::nullopt;
}

// The largest size up to `maxPx` the caption shows whole at on `r`, or 0.
int LargestWholePx(const QRect& r, std::u16string_view caption, int maxPx) {
  const std::optional<CaptionLayout> layout = LargestWhole(r, caption, std::min(LargestCaptionPx(r), maxPx));
  return layout ? layout->px : 0;
}

// `text` cut short with an ellipsis to the box's width; cut also where it
// would fit by its advance alone, since it stands for a longer caption.
QString CutShort(const QFontMetrics& m, const QString& text, int width) {
  const QString cut = m.elidedText(text, Qt::ElideRight, width);
  return cut != text ? cut : m.elidedText(text, Qt::ElideRight, m.horizontalAdvance(text) - 1);
}

// A caption that shows whole at no size, cut short with an ellipsis (the
// tooltip names it whole): on the lines the box holds, broken between
// pieces, at `px` or the largest smaller size at which every piece fits
// across the box, the last line cut short; with a piece too wide even at
// the smallest size, on one line at `px`.
CaptionLayout Elided(const QRect& place, std::u16string_view caption, int px) {
  const QRect box = CaptionBox(place);
  const QString text = QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size()));
  for (int size = px; size >= kSmallestCaptionPx; --size) {
    const QFont font = FontPx(size);
    const QFontMetrics m(font);
    const std::optional<std::vector<LineSpan>> spans = BreakIntoLines(caption, m, box, place);
    if (!spans) continue;
    const auto held = static_cast<std::size_t>(LinesHeld(m, box));
    QStringList lines;
    for (std::size_t i = 0; i + 1 < held && i < spans->size(); ++i) {
      lines << LineOf(caption, (*spans)[i].start, (*spans)[i].end);
    }
    const std::size_t last = std::min(held, spans->size()) - 1;
    lines << CutShort(m, LineOf(caption, (*spans)[last].start, caption.size()), box.width());
    return CaptionLayout{font, box, lines, size, false};
  }
  const QFont font = FontPx(px);
  return CaptionLayout{font, box, {CutShort(QFontMetrics(font), text, box.width())}, px, false};
}

// The caption whole on `r` at `maxPx` (the size the captions of its page
// share) or the largest smaller size it shows whole at; else cut short
// with an ellipsis. Null when there is nothing to draw.
std::optional<CaptionLayout> LayOutCaption(const QRect& r, std::u16string_view caption, int maxPx) {
  if (caption.empty() || r.width() < 4 || r.height() < 4) return std::nullopt;
  const int largest = std::clamp(maxPx, kSmallestCaptionPx, LargestCaptionPx(r));
  if (std::optional<CaptionLayout> layout = LargestWhole(r, caption, largest)) return layout;
  return Elided(r, caption, largest);
}

void DrawLines(QPainter& p, const CaptionLayout& layout) {
  p.setFont(layout.font);
  const QFontMetrics m(layout.font);
  for (qsizetype i = 0; i < layout.lines.size(); ++i) {
    p.drawText(LineOrigin(m, layout.box, layout.lines.size(), i, layout.lines[i]), layout.lines[i]);
  }
}

void DrawCaption(QPainter& p, const QRect& r, std::u16string_view text, int maxPx, const QColor& colour) {
  const std::optional<CaptionLayout> layout = LayOutCaption(r, text, maxPx);
  if (!layout) return;
  p.setPen(colour);
  DrawLines(p, *layout);
}

// The place a caption is drawn for: a keycap's top face, the whole of any
// other item.
QRect KeyFace(const QRect& r) {
  const QRectF cap = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
  return cap.adjusted(3, 2, -3, -5).toRect();
}

QRect CaptionPlaceOf(const Item& item) {
  const QRect r = ToQRect(item.rect);
  return item.kind == Kind::Key ? KeyFace(r) : r;
}

void DrawKey(QPainter& p, const Item& item, State state) {
  QRect r = ToQRect(item.rect);
  QColor side = state == State::Selected ? kAccent : state == State::Hover ? kCapHover : kCap;
  QColor top = state == State::Selected ? kAccentTop : state == State::Hover ? kCapHoverTop : kCapTop;
  p.setPen(Qt::NoPen);
  p.setBrush(kBody);
  p.drawRect(r);
  QRectF cap = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
  p.setBrush(side);
  p.drawRoundedRect(cap, 4, 4);
  QRectF face = cap.adjusted(3, 2, -3, -5);
  if (face.width() > 2 && face.height() > 2) {
    p.setBrush(top);
    p.drawRoundedRect(face, 3, 3);
  }
  DrawCaption(p, CaptionPlaceOf(item), item.caption, item.captionPx,
              state == State::Normal ? kText : C(250, 250, 250));
}

// A sign as two strokes (one for Minus) of item.signSize pixels, centred.
void DrawSign(QPainter& p, const Item& item) {
  if (item.sign == Sign::None || item.signSize <= 0) return;
  const QRectF r = QRectF(ToQRect(item.rect));
  const QPointF c = r.center();
  const qreal half = item.signSize / 2.0;
  const qreal stroke = std::max(2.0, item.signSize / 6.0);
  p.setPen(Qt::NoPen);
  p.setBrush(kText);
  p.drawRect(QRectF(c.x() - half, c.y() - stroke / 2, item.signSize, stroke));
  if (item.sign == Sign::Plus) p.drawRect(QRectF(c.x() - stroke / 2, c.y() - half, stroke, item.signSize));
}

QColor ButtonFaceColour(State state) {
  return state == State::Selected ? kSelectedFace : state == State::Hover ? C(74, 82, 100) : C(48, 53, 64);
}

// A button whose label runs past it (a toggle with its caption beside the
// switch): one plain face under both, alike in every picture, and the part
// of the button the label leaves free showing the state as a switch.
void DrawToggle(QPainter& p, const Item& item, State state) {
  const QRect face = ToQRect(item.face);
  p.setPen(Qt::NoPen);
  p.setBrush(kBody);
  p.drawRect(face);
  p.setPen(QPen(kBodyEdge, 1));
  p.setBrush(ButtonFaceColour(State::Normal));
  p.drawRoundedRect(QRectF(face).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  if (item.mark.IsEmpty()) return;
  const QRectF mark = QRectF(ToQRect(item.mark));
  const qreal side = std::max(4.0, std::min(mark.width(), mark.height()) - 8);
  const QRectF knob(mark.center().x() - side / 2, mark.center().y() - side / 2, side, side);
  p.setPen(QPen(state == State::Normal ? kTextDim : kAccentTop, 1));
  p.setBrush(state == State::Selected ? kAccent : state == State::Hover ? kCapHover : kBody);
  p.drawRoundedRect(knob, 3, 3);
}

void DrawButton(QPainter& p, const Item& item, State state) {
  if (!item.mark.IsEmpty()) {
    DrawToggle(p, item, state);
    return;
  }
  // A label a pixel or two past the button widens its face that much.
  const QRect r = ToQRect(item.face.IsEmpty() ? item.rect : item.face);
  p.setPen(Qt::NoPen);
  p.setBrush(kBody);
  p.drawRect(r);
  p.setPen(QPen(state == State::Normal ? kBodyEdge : kAccentTop, 1));
  p.setBrush(ButtonFaceColour(state));
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  DrawCaption(p, CaptionPlaceOf(item), item.caption, item.captionPx, kText);
  DrawSign(p, item);
}

void DrawClose(QPainter& p, const Item& item, State state) {
  QRect r = ToQRect(item.rect);
  p.setPen(Qt::NoPen);
  p.setBrush(state == State::Normal ? kBody : state == State::Hover ? C(196, 52, 52) : C(150, 40, 40));
  p.drawRect(r);
  QRectF x = QRectF(r).adjusted(r.width() * 0.28, r.height() * 0.28, -r.width() * 0.28, -r.height() * 0.28);
  p.setPen(QPen(state == State::Normal ? kTextDim : C(250, 250, 250), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(x.topLeft(), x.bottomRight());
  p.drawLine(x.topRight(), x.bottomLeft());
}

void DrawTab(QPainter& p, const Item& item, State state) {
  QRect r = ToQRect(item.rect);
  p.setPen(Qt::NoPen);
  p.setBrush(kBody);
  p.drawRect(r);
  p.setBrush(state == State::Selected ? C(44, 50, 62) : state == State::Hover ? C(56, 62, 76) : C(36, 40, 49));
  p.drawRect(r.adjusted(1, 1, -1, 0));
  if (state == State::Selected) p.fillRect(QRect(r.left() + 1, r.bottom() - 2, r.width() - 2, 3), kAccent);
  DrawCaption(p, r, item.caption, item.captionPx, state == State::Normal ? kTextDim : kText);
}

void DrawRow(QPainter& p, const Item& item, State state) {
  QRect r = ToQRect(item.rect);
  p.fillRect(r, state == State::Selected ? C(0, 96, 140) : state == State::Hover ? C(46, 54, 70) : C(34, 37, 45));
  DrawCaption(p, CaptionPlaceOf(item), item.caption, item.captionPx, kText);
}

void DrawBar(QPainter& p, const Item& item, State state) {
  QRect r = ToQRect(item.rect);
  if (state == State::Selected) {
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, C(0, 140, 230));
    g.setColorAt(1, C(0, 214, 160));
    p.fillRect(r, g);
  } else {
    p.fillRect(r, C(14, 16, 20));
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), C(40, 44, 52));
  }
}

void DrawPanel(QPainter& p, const Item& item, State) {
  QRect r = ToQRect(item.rect);
  p.fillRect(r, C(18, 20, 25));
  p.setPen(QPen(C(54, 58, 68), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

void DrawArrow(QPainter& p, const Item& item, State state) {
  QRect r = ToQRect(item.rect);
  p.fillRect(r, state == State::Selected ? kAccent : state == State::Hover ? C(74, 82, 100) : C(48, 53, 64));
  const QRectF a = QRectF(r).adjusted(r.width() * 0.25, r.height() * 0.3, -r.width() * 0.25, -r.height() * 0.3);
  const QRectF b = QRectF(r).adjusted(r.width() * 0.3, r.height() * 0.25, -r.width() * 0.3, -r.height() * 0.25);
  QPolygonF tri;
  switch (item.kind) {
    case Kind::ArrowUp: tri << QPointF(a.center().x(), a.top()) << a.bottomLeft() << a.bottomRight(); break;
    case Kind::ArrowDown: tri << a.topLeft() << a.topRight() << QPointF(a.center().x(), a.bottom()); break;
    case Kind::ArrowLeft: tri << QPointF(b.left(), b.center().y()) << b.topRight() << b.bottomRight(); break;
    default: tri << b.topLeft() << QPointF(b.right(), b.center().y()) << b.bottomLeft(); break;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(state == State::Normal ? kTextDim : C(250, 250, 250));
  p.drawPolygon(tri);
}

void DrawThumbCell(QPainter& p, const Item& item, State state) {
  QRect r = ToQRect(item.rect);
  p.fillRect(r, C(22, 24, 30));
  p.setPen(Qt::NoPen);
  p.setBrush(state == State::Selected ? kAccentTop : state == State::Hover ? C(110, 120, 140) : C(84, 90, 104));
  p.drawRoundedRect(QRectF(r).adjusted(2, 1, -2, -1), 2, 2);
}

void DrawItem(QPainter& p, const Item& item, State state) {
  switch (item.kind) {
    case Kind::ArrowUp:
    case Kind::ArrowDown:
    case Kind::ArrowLeft:
    case Kind::ArrowRight: DrawArrow(p, item, state); break;
    case Kind::Thumb: DrawThumbCell(p, item, state); break;
    case Kind::Track: p.fillRect(ToQRect(item.rect), C(22, 24, 30)); break;
    case Kind::Key: DrawKey(p, item, state); break;
    case Kind::Button: DrawButton(p, item, state); break;
    case Kind::CloseBox: DrawClose(p, item, state); break;
    case Kind::Tab: DrawTab(p, item, state); break;
    case Kind::Row: DrawRow(p, item, state); break;
    case Kind::Bar: DrawBar(p, item, state); break;
    case Kind::Panel: DrawPanel(p, item, state); break;
    case Kind::Label: break;
  }
}

State StateOf(Look look, State picture) {
  switch (look) {
    case Look::Hover: return State::Hover;
    case Look::Selected: return State::Selected;
    default: return picture;
  }
}

// 1 inside the body (and in every item), 0 outside; decided per pixel
// without blending, so the outline is exact.
QImage BodyMask(const Sheet& sheet) {
  QImage mask(sheet.size.cx, sheet.size.cy, QImage::Format_Grayscale8);
  mask.fill(0);
  QPainter p(&mask);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  QRect body = sheet.outline.IsEmpty() ? mask.rect() : ToQRect(sheet.outline);
  p.drawRoundedRect(body, sheet.corner, sheet.corner);
  for (const Item& item : sheet.items) p.fillRect(ToQRect(item.rect), QColor(255, 255, 255));
  // The sizing corner: see-through pixels could not be grabbed.
  const int band = platform::kSizingBand;
  p.fillRect(QRect(sheet.size.cx - band, sheet.size.cy - band, band, band), QColor(255, 255, 255));
  p.end();
  return mask;
}

// Outside the body: exactly the key. Inside: never the key.
void ApplyKey(QImage& img, const QImage& mask, COLORREF key) {
  const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
  const QRgb nudged = qRgb(GetRValue(key), GetGValue(key), GetBValue(key) ^ 1);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const uchar* m = mask.constScanLine(y);
    for (int x = 0; x < img.width(); ++x) {
      QRgb px = line[x] | 0xFF000000u;
      if (!m[x]) {
        line[x] = k;
      } else {
        line[x] = px == k ? nudged : px;
      }
    }
  }
}

double Luminance(COLORREF c) {
  auto channel = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

// The colours covering at least kMinFaceShare of `r` in `img`.
std::vector<COLORREF> FacesUnder(const QImage& img, const QRect& r) {
  std::map<QRgb, int> count;
  const QRect area = r.intersected(img.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) ++count[line[x] & 0xFFFFFFu];
  }
  std::vector<COLORREF> faces;
  const double pixels = static_cast<double>(area.width()) * area.height();
  for (const auto& [rgb, n] : count) {
    if (n >= kMinFaceShare * pixels) faces.push_back(RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)));
  }
  return faces;
}

std::string Hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

}  // namespace

double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> ContrastProblems(const Sheet& sheet, const Pictures& pictures) {
  std::vector<std::string> problems;
  const std::pair<const char*, const QImage*> images[] = {
      {"background", &pictures.background}, {"hover", &pictures.hover}, {"selected", &pictures.selected}};
  // The labels, and the signs on buttons, which must read as plainly.
  std::vector<TextLabel> texts = sheet.labels;
  for (const Item& item : sheet.items) {
    if (item.sign != Sign::None) texts.push_back({item.rect, {kCaptionColour}});
  }
  for (const TextLabel& label : texts) {
    for (const auto& [name, img] : images) {
      for (COLORREF face : FacesUnder(*img, ToQRect(label.rect))) {
        for (COLORREF colour : label.colours) {
          const double ratio = ContrastRatio(colour, face);
          if (ratio >= kMinLabelContrast) continue;
          char line[160];
          std::snprintf(line, sizeof line, "label at %d,%d: %s on %s face %s: %.2f:1", static_cast<int>(label.rect.left),
                        static_cast<int>(label.rect.top), Hex(colour).c_str(), name, Hex(face).c_str(), ratio);
          problems.push_back(line);
        }
      }
    }
  }
  return problems;
}

const char* SheetFontFamily() { return "WenQuanYi Micro Hei"; }

namespace {

// Narrower than this, what a label leaves of its button is no switch.
constexpr int kSmallestSwitch = 12;

// The faces of buttons with labels over them, and a toggle's free part.
std::vector<Item> WithFaces(const Sheet& sheet) {
  std::vector<Item> items = sheet.items;
  for (Item& item : items) {
    if (item.kind != Kind::Button) continue;
    for (const TextLabel& label : sheet.labels) {
      if (!LiesOver(label.rect, item.rect)) continue;
      item.face = ButtonFace(item.face.IsEmpty() ? item.rect : item.face, label.rect);
      const RECT& r = item.rect;
      // What the label leaves free of the button, left or right of it,
      // where there is room for a switch.
      RECT free{};
      if (label.rect.right > r.right && label.rect.left > r.left) {
        free = {r.left, r.top, label.rect.left, r.bottom};
      } else if (label.rect.left < r.left && label.rect.right < r.right) {
        free = {label.rect.right, r.top, r.right, r.bottom};
      }
      if (free.Width() >= kSmallestSwitch) item.mark = free;
    }
  }
  return items;
}

// The size each kind's captions share: the largest at which at least half
// of those that show whole at all do. A caption that shows whole only
// smaller takes that size alone, and one that shows whole at no size is cut
// short at the shared size: neither pulls its page down.
std::vector<Item> WithCaptionSizes(std::vector<Item> items) {
  std::map<Kind, std::vector<int>> largest;  // each caption's largest whole size
  for (const Item& item : items) {
    if (item.caption.empty() || item.kind == Kind::Label) continue;
    const int px = LargestWholePx(CaptionPlaceOf(item), item.caption, kLargestCaptionPx);
    if (px > 0) largest[item.kind].push_back(px);
  }
  std::map<Kind, int> shared;
  for (auto& [kind, sizes] : largest) {
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    shared[kind] = sizes[(sizes.size() - 1) / 2];
  }
  for (Item& item : items) {
    const auto it = shared.find(item.kind);
    item.captionPx = it == shared.end() ? kLargestCaptionPx : it->second;
  }
  return items;
}

}  // namespace

namespace {

// The smallest rectangle holding the pixels of `img` that are not see-through.
QRect InkBounds(const QImage& img) {
  int left = img.width(), top = img.height(), right = -1, bottom = -1;
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The ink of each line of a caption laid out in `place`, drawn unclipped
// with room around so that whatever runs past the place shows; in picture
// pixels.
std::vector<QRect> LineInks(const CaptionLayout& layout, const QRect& place) {
  const int margin = place.height() + place.width();
  const QFontMetrics m(layout.font);
  std::vector<QRect> inks;
  for (qsizetype i = 0; i < layout.lines.size(); ++i) {
    QImage img(place.width() + 2 * margin, place.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      p.setRenderHint(QPainter::TextAntialiasing, true);
      p.translate(margin - place.left(), margin - place.top());
      p.setPen(kText);
      p.setFont(layout.font);
      p.drawText(LineOrigin(m, layout.box, layout.lines.size(), i, layout.lines[i]), layout.lines[i]);
    }
    const QRect ink = InkBounds(img);
    inks.push_back(ink.isNull() ? ink : ink.translated(place.left() - margin, place.top() - margin));
  }
  return inks;
}

RECT ToRECT(const QRect& r) { return r.isNull() ? RECT{} : RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

std::vector<CaptionInk> CaptionInks(const Sheet& sheet) {
  std::vector<CaptionInk> out;
  for (const Item& item : WithCaptionSizes(sheet.items)) {
    if (item.caption.empty() || item.kind == Kind::Label) continue;
    const QRect place = CaptionPlaceOf(item);
    const std::optional<CaptionLayout> layout = LayOutCaption(place, item.caption, item.captionPx);
    if (!layout) continue;
    const std::vector<QRect> inks = LineInks(*layout, place);
    CaptionInk caption{item.caption, item.kind, ToRECT(place), {}, layout->px, layout->whole, {}};
    QRect all;
    for (qsizetype i = 0; i < layout->lines.size(); ++i) {
      caption.lines.push_back({layout->lines[i].toStdU16String(), ToRECT(inks[static_cast<std::size_t>(i)])});
      all |= inks[static_cast<std::size_t>(i)];
    }
    caption.ink = ToRECT(all);
    out.push_back(std::move(caption));
  }
  return out;
}

std::vector<std::u16string> WholeCaptionLines(const RECT& place, std::u16string_view caption, int px) {
  const QRect r = ToQRect(place);
  if (caption.empty() || px < kSmallestCaptionPx || px > LargestCaptionPx(r)) return {};
  const std::optional<CaptionLayout> layout = WholeIn(WholeBox(r, caption), r, caption, px);
  std::vector<std::u16string> lines;
  if (layout) {
    for (const QString& line : layout->lines) lines.push_back(line.toStdU16String());
  }
  return lines;
}

Pictures DrawSheet(const Sheet& sheet) {
  const std::vector<Item> items = WithCaptionSizes(WithFaces(sheet));
  Pictures out;
  QImage base(sheet.size.cx, sheet.size.cy, QImage::Format_RGB32);
  base.fill(kBody);
  {
    QPainter p(&base);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QRect body = sheet.outline.IsEmpty() ? base.rect() : ToQRect(sheet.outline);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, C(36, 40, 49));
    g.setColorAt(1, kBody);
    p.setPen(QPen(kBodyEdge, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), sheet.corner, sheet.corner);
    if (!sheet.title.empty()) {
      p.setFont(FontPx(15));
      p.setPen(kText);
      p.drawText(body.adjusted(sheet.corner, 8, -sheet.corner, 0), Qt::AlignLeft | Qt::AlignTop,
                 ToQString(sheet.title));
    }
    for (const Fill& fill : sheet.fills)
      p.fillRect(ToQRect(fill.rect), C(GetRValue(fill.colour), GetGValue(fill.colour), GetBValue(fill.colour)));
    for (const Item& item : items) DrawItem(p, item, StateOf(item.look, State::Normal));
  }
  auto variant = [&](State state) {
    QImage img = base.copy();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Item& item : items) {
      // Labels have no look of their own; a fixed look stays as drawn.
      if (item.kind == Kind::Label || item.look != Look::AsPicture) continue;
      p.save();
      p.setClipRect(ToQRect(item.rect));
      DrawItem(p, item, state);
      p.restore();
    }
    return img;
  };
  out.hover = variant(State::Hover);
  out.selected = variant(State::Selected);
  out.background = base;
  QImage mask = BodyMask(sheet);
  for (QImage* img : {&out.background, &out.hover, &out.selected}) ApplyKey(*img, mask, sheet.key);
  return out;
}

Sheet PlaceholderSheet(SIZE size, COLORREF key, const std::u16string& title) {
  Sheet s;
  s.size = size;
  s.key = key;
  s.title = title;
  return s;
}

}  // namespace res
