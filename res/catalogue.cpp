#include "res/catalogue.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

#include "app/backlight/bk_light_tables.h"
#include "app/core/keyboard_search_layout.h"
#include "app/core/progress_layout.h"
#include "app/core/skin_ids.h"
#include "app/firmware/firmware_update_layout.h"
#include "app/layout/screen_records.h"
#include "res/backlight_sheet.h"
#include "res/keymap_sheet.h"
#include "res/main_sheet.h"
#include "res/track_sheet.h"
#include "res/trigger_sheet.h"

namespace res {
namespace {

constexpr SIZE kFirmwareSize{385, 220};
constexpr SIZE kProgressSize{385, 220};

std::function<Sheet()> Plain(SIZE size, COLORREF key, std::u16string title) {
  return [=] { return PlaceholderSheet(size, key, title); };
}

void Add(std::vector<PictureSet>& out, std::string name, PictureIds ids, std::function<Sheet()> sheet) {
  out.push_back({std::move(name), ids, std::move(sheet)});
}

// A small dialog's sheet from its records: its close box, its buttons (the
// program writes their labels) and the labels' places.
Sheet DialogSheet(SIZE size, const std::vector<SkinItem>& items, int closeId) {
  Sheet s;
  s.size = size;
  s.key = kKeyBlue;
  for (const SkinItem& item : items) {
    if (item.m_nId <= 0) continue;
    if (item.m_bLabel) s.labels.push_back(LabelOf(item));
    const Kind kind = item.m_bLabel ? Kind::Label : item.m_nId == closeId ? Kind::CloseBox : Kind::Button;
    s.items.push_back({item.m_rect, kind, u""});
  }
  return s;
}

}  // namespace

TextLabel LabelOf(const SkinItem& item) { return {item.m_rect, {item.m_crText, item.m_crTextSelected}}; }
TextLabel LabelOf(const FixedItem& item) { return {item.rect, {item.text, item.textSelected}}; }

Sheet ProgressSheet() {
  // The dialog's own records: its close box, Cancel button and labels.
  std::vector<SkinItem> items(PROGRESS_ITEM_COUNT);
  FillProgressItems(items.data(), static_cast<int>(items.size()));
  Sheet s = DialogSheet(kProgressSize, items, PROGRESS_ITEM_CLOSE);
  // The bar grows from its origin by at most 340 pixels.
  s.items.push_back({{PROGRESS_BAR_ORIGIN.x, PROGRESS_BAR_ORIGIN.y, PROGRESS_BAR_ORIGIN.x + 340,
                      PROGRESS_BAR_ORIGIN.y + PROGRESS_BAR_HEIGHT},
                     Kind::Bar,
                     u""});
  return s;
}

Sheet KeyboardSearchSheet() {
  std::vector<SkinItem> items(KEYBOARD_SEARCH_ITEM_COUNT);
  FillKeyboardSearchItems(items.data(), static_cast<int>(items.size()));
  return DialogSheet(KEYBOARD_SEARCH_PICTURE_SIZE, items, KEYBOARD_SEARCH_ITEM_CLOSE);
}

Sheet FirmwareSheet() {
  // The screen's own records, panels under its two edits and the strip,
  // full in the bar picture (the third).
  std::vector<SkinItem> items(FIRMWARE_ITEM_COUNT);
  FillFirmwareItems(items.data(), static_cast<int>(items.size()));
  Sheet s = DialogSheet(kFirmwareSize, items, FIRMWARE_ITEM_CLOSE);
  s.items.push_back({FIRMWARE_EDIT_VERSION_RECT, Kind::Panel, u""});
  s.items.push_back({FIRMWARE_EDIT_FILE_RECT, Kind::Panel, u""});
  s.items.push_back({FIRMWARE_STRIP_RECT, Kind::Bar, u""});
  return s;
}

std::vector<PictureSet> Catalogue() {
  std::vector<PictureSet> out;
  // Main window, by device type: background, hover, selected, drawn from
  // the window's own item tables.
  for (int type : KnownDeviceTypes()) {
    const auto ids = SkinPictureIds::ForDeviceType(type).main;
    if (ids[0] <= 0) continue;
    Add(out, "main " + std::to_string(type), {ids[0], ids[1], ids[2]},
        [type] { return MainSheet(type); });
  }
  // Key settings, pages 1 to 7, drawn from the screen's item table.
  const auto keyMapIds = SkinPictureIds::ForDeviceType(1).keyMapPage;
  for (int p = 0; p < 7; ++p) {
    const auto& ids = keyMapIds[static_cast<std::size_t>(p)];
    Add(out, "key settings page " + std::to_string(p + 1), {ids[0], ids[1], ids[2]},
        [p] { return KeyMapSheet(p + 1); });
  }
  Add(out, "firmware", {128, 129, 130}, FirmwareSheet);
  // Backlight settings and key selection, by device type group.
  struct Light {
    const char* group;
    int bg, hover, third, multi, multi_highlight, multi_third;
  };
  constexpr Light kLight[] = {
      {"1-9", 131, 132, 133, 142, 143, 144},   {"14", 171, 175, 136, 172, 176, 137},
      {"10-19", 169, 173, 134, 170, 174, 135}, {"24", 201, 205, 197, 202, 206, 198},
      {"20-29", 199, 203, 195, 200, 204, 196}, {"34", 221, 229, 225, 222, 230, 226},
      {"30-39", 219, 227, 223, 220, 228, 224}, {"44", 265, 269, 261, 262, 266, 258},
      {"40-49", 263, 267, 259, 264, 268, 260},
  };
  // Only the 82-key keyboards open these screens: their pictures are drawn
  // from the screens' tables, the other groups' stay plain.
  for (const Light& l : kLight) {
    const bool drawn = &l == &kLight[0];
    Add(out, std::string("backlight ") + l.group, {l.bg, l.hover, l.third},
        drawn ? std::function<Sheet()>(BkLightSheet) : Plain(BKLIGHT_PICTURE_SIZE, kKeyNearBlue, u""));
    Add(out, std::string("key selection ") + l.group, {l.multi, l.multi_highlight, l.multi_third},
        drawn ? std::function<Sheet()>(MultiSelectSheet) : Plain(MULTISELECT_PICTURE_SIZE, kKeyNearBlue, u""));
  }
  Add(out, "scroll bar", {SkinPictureIds::ForDeviceType(1).scrollBar, -1, -1}, ScrollBarSheet);
  Add(out, "progress", {139, 140, 141}, ProgressSheet);
  Add(out, "keyboard search", {KEYBOARD_SEARCH_PICTURE_ID, KEYBOARD_SEARCH_HOVER_PICTURE_ID, -1},
      KeyboardSearchSheet);
  Add(out, "virtual keyboard", {244, 245, 243}, VirtualSheet);
  // Trigger screen and travel monitor, by layout family.
  struct Family {
    const char* family;
    LayoutFamily layout;
    int trigger, highlight, trigger_third, track, track_hover, track_selected;
  };
  constexpr Family kFamilies[] = {
      {"82", LayoutFamily::Keys82, 289, 290, 288, 292, 293, 291},
      {"108", LayoutFamily::Keys108, 301, 302, 300, 304, 305, 303},
      {"87", LayoutFamily::Keys87, 295, 296, 294, 298, 299, 297},
      {"68", LayoutFamily::Keys68, 283, 284, 282, 286, 287, 285},
      {"99", LayoutFamily::Keys99, 274, 275, 273, 280, 281, 279},
  };
  for (const Family& f : kFamilies) {
    Add(out, std::string("trigger ") + f.family, {f.trigger, f.highlight, f.trigger_third},
        [layout = f.layout] { return TriggerSheet(layout); });
    Add(out, std::string("travel monitor ") + f.family, {f.track, f.track_hover, f.track_selected},
        [layout = f.layout] { return TrackSheet(layout); });
  }
  Add(out, "trigger value editor", {277, 278, 276}, TriggerSetSheet);
  return out;
}

QImage DrawIcon(int size) {
  // Drawn in units of a 16th of the size, every edge on a whole pixel, so
  // that at 16 pixels each key is a solid block with body between keys
  // rather than a blur.
  constexpr qreal kUnits = 16;
  constexpr qreal kPitchX = 2.7, kPitchY = 2.6, kGap = 0.6;  // key to key, and between keys
  constexpr qreal kMarginX = 1.0, kMarginY = 1.2;             // body around the keys
  constexpr qreal kBodyRadius = 2.0, kKeyRadius = 0.4;
  const qreal u = size / kUnits;
  const int gap = std::max(1, qRound(kGap * u));
  const int pitchX = std::max(gap + 1, qRound(kPitchX * u));
  const int pitchY = std::max(gap + 1, qRound(kPitchY * u));
  const int keysWidth = kIconKeyColumns * pitchX - gap, keysHeight = kIconKeyRows * pitchY - gap;
  const int marginX = qRound(kMarginX * u), marginY = qRound(kMarginY * u);
  const QRect body((size - keysWidth) / 2 - marginX, (size - keysHeight) / 2 - marginY, keysWidth + 2 * marginX,
                   keysHeight + 2 * marginY);

  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(28, 31, 38));
  p.drawRoundedRect(QRectF(body), kBodyRadius * u, kBodyRadius * u);
  p.setBrush(QColor(GetRValue(kIconKeyColour), GetGValue(kIconKeyColour), GetBValue(kIconKeyColour)));
  // A rounding under a pixel would only grey a small key's corners.
  const qreal keyRadius = kKeyRadius * u >= 1 ? kKeyRadius * u : 0;
  for (int row = 0; row < kIconKeyRows; ++row) {
    for (int col = 0; col < kIconKeyColumns; ++col) {
      const QRectF key(body.left() + marginX + col * pitchX, body.top() + marginY + row * pitchY, pitchX - gap,
                       pitchY - gap);
      p.drawRoundedRect(key, keyRadius, keyRadius);
    }
  }
  return img;
}

}  // namespace res
