#include "res/main_sheet.h"

#include <string>

#include "app/main/main_window_tables.h"
#include "res/catalogue.h"

namespace res {
namespace {

// Buttons whose face the program leaves without a caption.
std::u16string Symbol(int id) {
  switch (id) {
    case ITEM_HELP: return u"?";
    case ITEM_TO_TRAY: return u"_";
    // The single layer switch of the 82-key layout sits between its two
    // captions and carries none of its own.
    case ITEM_LAYER_TOP: return u"\u2195";
    default: return u"";
  }
}

}  // namespace

Sheet MainSheet(int deviceType) {
  Sheet s;
  s.size = {MAIN_PICTURE_WIDTH, MAIN_PICTURE_HEIGHT};
  s.key = MAIN_COLOR_KEY;
  s.title = u"Korvane";
  const auto plan = MainWindowPlanOf(deviceType);
  if (!plan) return s;

  // The info panel's edit control lies over black.
  s.fills.push_back({MAIN_INFO_PANEL, RGB(0, 0, 0)});
  // Swatches of the mode colours, left of each legend line.
  for (const FixedItem& label : plan->labels) {
    if (label.id < ITEM_LEGEND_COMBO || label.id > ITEM_LEGEND_POWER) continue;
    const int mode = label.id - ITEM_LEGEND_COMBO + KEYMODE_COMBO;
    const RECT& r = label.rect;
    s.fills.push_back({{r.left - 22, r.top + 4, r.left - 6, r.bottom - 4}, MAIN_MARKER_COLOURS[mode]});
  }

  for (const FixedItem& label : plan->labels) s.labels.push_back(LabelOf(label));
  for (const FixedItem& button : plan->buttons) {
    const Kind kind = button.id == ITEM_EXIT ? Kind::CloseBox : Kind::Button;
    const bool captioned = plan->family != LayoutFamily::Keys82 && button.id == ITEM_LAYER_TOP;
    s.items.push_back({button.rect, kind, captioned ? u"" : Symbol(button.id)});
  }
  for (const KeyLayoutKey& key : plan->keys->keys) {
    s.items.push_back({plan->keyRects[static_cast<std::size_t>(key.keyIndex - 1)], Kind::Key,
                       std::u16string(key.name)});
  }
  return s;
}

}  // namespace res
