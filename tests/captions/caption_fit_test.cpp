// Every text a screen draws, in each of the three languages and at UI
// scales 1 and 1.5, lies whole inside its place: the ink of each label,
// drawn unclipped in the font the screen picks for it (its record's, or the
// largest smaller one that fits), stays inside the label's rectangle and,
// over a button, CAPTION_INSET pixels inside the face drawn there; each
// read-only edit shows its widest texts whole in the font the screen gives
// it. The captions of the pictures are walked in picture_caption_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/backlight/bk_light_tables.h"
#include "app/backlight/key_light_screen.h"
#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/core/progress_layout.h"
#include "app/core/skin_dialog.h"
#include "app/firmware/firmware_update_layout.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/keymap/key_map_layout.h"
#include "app/keymap/list_editing.h"
#include "app/keymap/virtual_keyboard_layout.h"
#include "app/layout/key_layouts.h"
#include "app/main/main_window_layout.h"
#include "app/main/main_window_tables.h"
#include "app/track/track_tables.h"
#include "app/trigger/dialog_trigger.h"
#include "app/trigger/dialog_trigger_set.h"
#include "app/trigger/trigger_tables.h"
#include "platform/core/codepage.h"
#include "platform/edit.h"
#include "platform/fonts.h"
#include "platform/skin.h"
#include "platform/testing/harness.h"
#include "tests/captions/rects.h"

namespace {

using captiontest::Describe;
using captiontest::Inside;

using Records = std::vector<SkinItem>;

// A screen whose layout function fills its whole record array.
template <int Count, void (*Fill)(SkinItem*, int)>
Records Filled(int) {
  Records items(Count);
  Fill(items.data(), Count);
  return items;
}

// A screen laid out from fixed items, one record each.
Records FromFixed(std::span<const MainFixedItem> fixed) {
  Records items(fixed.size());
  WriteFixedRecords(fixed, items, 0);
  return items;
}

Records MainWindowRecords(int deviceType) {
  Records items(MAIN_ITEM_COUNT);
  BuildMainLayout(items, deviceType);
  return items;
}

Records BkLightRecords(int) {
  Records items(BKLIGHT_ITEM_COUNT);
  WriteKeyLightRecords(items, BkLightFixedItems());
  return items;
}

Records MultiSelectRecords(int) {
  Records items(MULTISELECT_ITEM_COUNT);
  WriteKeyLightRecords(items, MultiSelectFixedItems());
  return items;
}

Records KeyMapRecords(int deviceType) {
  Records items(KEYMAP_ITEM_COUNT);
  FillKeyMapItems(items.data(), static_cast<int>(items.size()), deviceType);
  return items;
}

// The trigger screen's keys carry no caption; its fixed records do.
Records TriggerRecords(int) { return FromFixed(TriggerFixedItems()); }

// The Korean layout holds every record of the other languages and two more.
Records TriggerSetRecords(int) { return FromFixed(TriggerSetItems(true)); }

// The travel monitor's keys carry no caption either; its close box moves
// with the family.
Records TrackRecords(int deviceType) { return FromFixed(TrackFixedItems(FamilyOfDeviceType(deviceType))); }

// The widest of the names `nameOf` gives the keys of a full-size keyboard
// (the virtual keyboard's, which picks them for single keys and combinations).
std::u16string WidestKeyName(std::u16string (*nameOf)(int hwCode)) {
  std::u16string widest;
  const auto width = [](const std::u16string& t) { return platform::TextExtent(t, 15, DT_SINGLELINE, 0).cx; };
  for (const VirtualKey& key : VirtualKeyTable()) {
    const std::u16string name = nameOf(key.hwCode);
    if (width(name) > width(widest)) widest = name;
  }
  return widest;
}

std::u16string DeviceCodeName(int hwCode) { return theAppData.GetDeviceCodeName(hwCode); }
std::u16string KeyName(int hwCode) { return theAppData.GetKeyName(theAppData.KeyCodeOfDevice(hwCode), false); }

struct Screen {
  const char* name;
  // How the screen's labels take the scale (its SkinStyle's labelScale).
  CSkinDialog::LabelScale labelScale;
  // The screen's records at design size, as it lays them out for a device type.
  Records (*records)(int deviceType);
  // Whether two records show together (a screen of pages shows one page and
  // the records of every page); null: all of them do.
  bool (*together)(const SkinItem& label, const SkinItem& button) = nullptr;
  // The widest text the screen writes into a label of this id at run time;
  // empty for labels that show their captions.
  std::u16string (*value)(int id) = nullptr;
};

// Key settings: a page's records with the ones every page shows.
bool OnOnePage(const SkinItem& label, const SkinItem& button) {
  return button.m_nId < 100 || label.m_nId < 100 || KeyMapPageOf(button.m_nId) == KeyMapPageOf(label.m_nId);
}

// Key settings: the single-key label names the key chosen.
std::u16string KeyMapValue(int id) { return id == KM_SINGLE_KEY_LABEL ? WidestKeyName(KeyName) : u""; }

// One row per screen. A screen that is added to the program adds its row
// here (and its library in CMakeLists.txt), so its captions are checked in
// every language for every device type (all five families) at both scales.
const Screen kScreens[] = {
    {"main window", CSkinDialog::LabelScale::PlusOne, MainWindowRecords},
    {"progress", CSkinDialog::LabelScale::Keep, Filled<PROGRESS_ITEM_COUNT, FillProgressItems>},
    {"backlight settings", CSkinDialog::LabelScale::Truncate, BkLightRecords},
    {"key selection", CSkinDialog::LabelScale::Truncate, MultiSelectRecords},
    {"key settings", CSkinDialog::LabelScale::Truncate, KeyMapRecords, OnOnePage, KeyMapValue},
    {"virtual keyboard", CSkinDialog::LabelScale::Truncate, Filled<VIRTUAL_ITEM_COUNT, FillVirtualKeyboardItems>},
    {"trigger", CSkinDialog::LabelScale::Truncate, TriggerRecords},
    {"trigger value editor", CSkinDialog::LabelScale::Truncate, TriggerSetRecords},
    {"key travel monitor", CSkinDialog::LabelScale::Truncate, TrackRecords},
    {"firmware update", CSkinDialog::LabelScale::Truncate, Filled<FIRMWARE_ITEM_COUNT, FillFirmwareItems>},
};

const char* const kLanguages[] = {LANG_KOREAN, LANG_CHINESE, LANG_ENGLISH};
const double kScales[] = {1.0, 1.5};

// The records as the screen holds them at `scale` (CSkinDialog::ScaleItems).
Records Scaled(Records items, const Screen& screen, double scale) {
  for (SkinItem& item : items) {
    if (item.m_bLabel) {
      if (screen.labelScale == CSkinDialog::LabelScale::Keep) continue;
      item.m_nFontSize = CSkinDialog::ScaledLabelFont(item.m_nFontSize, scale, screen.labelScale);
    }
    item.m_rect = platform::ScaleRect(item.m_rect, scale);
  }
  return items;
}

// The rectangle of the button a label lies over, found as the screen finds
// it, where the label is drawn (labels kept at design size are drawn into
// the design-size picture); null when there is none.
std::optional<RECT> ButtonUnder(const Records& items, const SkinItem& label, const Screen& screen, double scale) {
  for (const SkinItem& item : items) {
    if (item.m_nId <= 0 || item.m_bLabel) continue;
    if (screen.together && !screen.together(label, item)) continue;
    const bool design = screen.labelScale == CSkinDialog::LabelScale::Keep;
    const RECT button = design ? platform::DesignArea(item.m_rect, scale) : item.m_rect;
    if (LiesOver(label.m_rect, button)) return button;
  }
  return std::nullopt;
}

TEST(Captions, EveryLabelInksInsideItsPlaceInEveryLanguageAndScale) {
  platform::testing::EnsureApplication();
  theAppData.InitKeyTables();
  int checked = 0;
  for (const Screen& screen : kScreens) {
    for (int deviceType : KnownDeviceTypes()) {
      for (double scale : kScales) {
        const Records items = Scaled(screen.records(deviceType), screen, scale);
        for (const SkinItem& item : items) {
          if (item.m_nId <= 0 || !item.m_bLabel) continue;
          const std::optional<RECT> button = ButtonUnder(items, item, screen, scale);
          // Where the ink may go: the label's rectangle, and over a button
          // the face drawn there (which holds the label) less its margin.
          RECT bound = item.m_rect;
          if (button) {
            const RECT face = ButtonFace(*button, item.m_rect);
            bound.left = std::max(bound.left, face.left + CAPTION_INSET);
            bound.top = std::max(bound.top, face.top + CAPTION_INSET);
            bound.right = std::min(bound.right, face.right - CAPTION_INSET);
            bound.bottom = std::min(bound.bottom, face.bottom - CAPTION_INSET);
          }
          const RECT place = button ? CaptionPlace(item.m_rect, *button) : item.m_rect;
          const UINT format = static_cast<UINT>(item.m_nFormat);
          const std::u16string value = screen.value ? screen.value(item.m_nId) : u"";
          for (const char* language : kLanguages) {
            const std::u16string& text = value.empty() ? SkinText(item.m_mapCaption, language) : value;
            if (text.empty()) continue;
            const int font = CSkinDialog::LabelFont(text, item.m_nFontSize, place, format);
            const RECT ink = platform::testing::TextInk(text, place, font, format);
            // A blank inks nothing, and nothing lies outside.
            EXPECT_TRUE(ink.IsEmpty() || Inside(ink, bound))
                << screen.name << ", device type " << deviceType << ", scale " << scale << ", item " << item.m_nId
                << ", " << language << " \"" << platform::WideToUtf8(text) << "\" at "
                << platform::FontPixelHeight(font) << " px: ink " << Describe(ink) << " outside " << Describe(bound);
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// A window to hold the edits measured.
class Host : public platform::Window {
 protected:
  bool OnInitDialog() override {
    MoveWindow(0, 0, 1900, 1000);
    return true;
  }
};

// A read-only edit as a screen places it, and what it may show.
struct EditPlace {
  std::string name;
  UINT style;
  RECT rect;
  int font;
  std::vector<std::u16string> texts;
};

std::vector<EditPlace> EditPlaces(platform::Window& host, double s, const char* language) {
  std::vector<EditPlace> places;
  const auto add = [&](std::string name, UINT style, RECT rect, std::vector<std::u16string> texts, auto font) {
    platform::Edit edit;
    edit.Create(host, style, rect);
    places.push_back({std::move(name), style, rect, font(edit), std::move(texts)});
  };
  // The trigger screen's info panel: its legend and every value.
  add("trigger info panel", TRIGGER_INFO_STYLE, TriggerInfoPanelRect(s), TriggerInfoTexts(language),
      [&](const platform::Edit& e) { return VellDialogTrigger::InfoPanelFont(e, s, language); });
  // The value editor's three fields: every travel and threshold text.
  std::vector<std::u16string> values;
  for (int v = TRIGGER_TRAVEL_TEXT_MIN; v <= TRIGGER_TRAVEL_TEXT_MAX; ++v) values.push_back(TravelText(v, u""));
  for (int t = 0; t <= TRIGGER_THRESHOLD_MAX; ++t) values.push_back(ThresholdText(t, u""));
  for (TriggerSetEdit which : {TriggerSetEdit::Upper, TriggerSetEdit::Lower, TriggerSetEdit::Threshold}) {
    add("trigger value field", TRIGGER_SET_EDIT_STYLE, TriggerSetEditRect(which, s), values,
        [&](const platform::Edit&) { return SkinFontIndex(platform::TruncToInt(TRIGGER_SET_EDIT_FONT * s)); });
  }
  // Key settings: the keys of a combination, as many as it holds, each
  // with the longest name, in the edit's own font.
  std::u16string keys;
  for (int i = 0; i < CONTENT_KEY_LIMIT; ++i) keys += (i > 0 ? u" + " : u"") + WidestKeyName(KeyName);
  const RECT keysArea = KEYMAP_EDIT_COMBO;
  const auto scaled = [&](int v) { return platform::TruncToInt(v * s); };
  add("combination keys", KEYMAP_COMBO_STYLE,
      {scaled(keysArea.left), scaled(keysArea.top), scaled(keysArea.left) + scaled(keysArea.Width()),
       scaled(keysArea.top) + scaled(keysArea.Height())},
      {keys}, [&](const platform::Edit&) { return SharedFontIndex(platform::TruncToInt(KEYMAP_COMBO_FONT * s)); });
  // The virtual keyboard's status line, with the longest names it shows.
  const std::u16string name = WidestKeyName(DeviceCodeName);
  const std::vector<std::u16string> one{name}, combo(VIRTUAL_COMBO_MAX, name);
  for (const auto& [mode, names] : {std::pair{VIRTUAL_MODE_SINGLE, one}, std::pair{VIRTUAL_MODE_COMBO, combo}}) {
    const std::u16string line = VellDialogVirtual::StatusLine(language, mode, names);
    add("virtual keyboard status line", VIRTUAL_STATUS_STYLE, VellDialogVirtual::StatusRect(s), {line},
        [&](const platform::Edit& e) { return VellDialogVirtual::StatusFont(e, s, line); });
  }
  return places;
}

TEST(Captions, EveryReadOnlyEditShowsItsWidestTextsWhole) {
  platform::testing::EnsureApplication();
  theAppData.InitKeyTables();
  Host host;
  ASSERT_TRUE(platform::testing::Show(host));
  int checked = 0;
  for (double scale : kScales) {
    for (const char* language : kLanguages) {
      for (const EditPlace& place : EditPlaces(host, scale, language)) {
        platform::Edit edit;
        ASSERT_TRUE(edit.Create(host, place.style, place.rect));
        for (const std::u16string& text : place.texts) {
          EXPECT_TRUE(edit.ShowsWhole(text, place.font))
              << place.name << ", scale " << scale << ", " << language << " \"" << platform::WideToUtf8(text)
              << "\" at " << platform::FontPixelHeight(place.font) << " px in " << Describe(place.rect);
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
