// Every text a screen draws, in each of the three languages and at UI
// scales 1 and 1.5, lies whole inside its place: the ink of each label,
// drawn unclipped in the font the screen picks for it (its record's, or the
// largest smaller one that fits), stays inside the label's rectangle, off
// every control shown with it (what a control covers is cut) and, over a
// button, CAPTION_INSET pixels inside the face drawn there, all of which
// takes the button's click; each read-only edit shows its widest texts whole
// in the font the screen gives it, one font for every text that fits by
// width. The captions of the pictures are walked in picture_caption_test.cpp.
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
#include "app/core/keyboard_search_layout.h"
#include "app/core/language.h"
#include "app/core/progress_layout.h"
#include "app/core/skin_dialog.h"
#include "app/firmware/dialog_firmware_update.h"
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
Records FromFixed(std::span<const FixedItem> fixed) {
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

// The controls (edits, scroll bars) a screen shows over its picture, in
// client pixels at a scale: what shows with `label` in `language`.
using Controls = std::vector<RECT> (*)(const SkinItem& label, double scale, const char* language);

std::vector<RECT> MainWindowControls(const SkinItem&, double s, const char*) {
  return {platform::ScaleRect(MAIN_INFO_PANEL, s)};
}

std::vector<RECT> VirtualControls(const SkinItem&, double s, const char*) { return {VellDialogVirtual::StatusRect(s)}; }

std::vector<RECT> TriggerControls(const SkinItem&, double s, const char*) { return {TriggerInfoPanelRect(s)}; }

std::vector<RECT> TriggerSetControls(const SkinItem&, double s, const char*) {
  std::vector<RECT> rects;
  for (TriggerSetEdit which : {TriggerSetEdit::Upper, TriggerSetEdit::Lower, TriggerSetEdit::Threshold}) {
    rects.push_back(TriggerSetEditRect(which, s));
  }
  return rects;
}

std::vector<RECT> FirmwareControls(const SkinItem&, double s, const char*) {
  return {platform::ScaleRect(FIRMWARE_EDIT_VERSION_RECT, s), platform::ScaleRect(FIRMWARE_EDIT_FILE_RECT, s)};
}

// Key settings places its edits as the screen does (left, top and size
// each truncated at the scale); a label of every page meets those of all.
RECT KeyMapEditRect(const RECT& design, double s) {
  const auto t = [&](int v) { return platform::TruncToInt(v * s); };
  return {t(design.left), t(design.top), t(design.left) + t(design.Width()), t(design.top) + t(design.Height())};
}

std::vector<RECT> KeyMapControls(const SkinItem& label, double s, const char* language) {
  const int x = std::string(language) == LANG_ENGLISH ? KEYMAP_EDIT_VALUE_X_ENGLISH : KEYMAP_EDIT_VALUE_X_OTHER;
  const RECT number = KeyMapEditRect(KeyMapNumberEdit(x, KEYMAP_EDIT_VALUE_Y), s);
  const RECT delay = KeyMapEditRect(KeyMapNumberEdit(x, KEYMAP_EDIT_DELAY_Y), s);
  const std::vector<RECT> byPage[] = {
      {KeyMapEditRect(KEYMAP_EDIT_COMBO, s), KeyMapBarRect(KEYMAP_PAGE_BARS[0].list, s),
       KeyMapBarRect(KEYMAP_PAGE_BARS[0].content, s)},
      {number, delay, KeyMapBarRect(KEYMAP_PAGE_BARS[1].list, s), KeyMapBarRect(KEYMAP_PAGE_BARS[1].content, s)},
      {number, KeyMapBarRect(KEYMAP_PAGE_BARS[2].list, s), KeyMapBarRect(KEYMAP_PAGE_BARS[2].content, s)},
  };
  std::vector<RECT> rects;
  for (int page = 1; page <= 3; ++page) {
    if (label.m_nId >= 100 && KeyMapPageOf(label.m_nId) != page) continue;
    const std::vector<RECT>& shown = byPage[page - 1];
    rects.insert(rects.end(), shown.begin(), shown.end());
  }
  return rects;
}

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
  // The controls shown with a label; null: none.
  Controls controls = nullptr;
  // Labels take part in the click search (its SkinStyle's labelsClickable).
  bool labelsClickable = false;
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
    {"main window", CSkinDialog::LabelScale::PlusOne, MainWindowRecords, nullptr, nullptr, MainWindowControls},
    {"progress", CSkinDialog::LabelScale::Keep, Filled<PROGRESS_ITEM_COUNT, FillProgressItems>},
    {"keyboard search", CSkinDialog::LabelScale::PlusOne,
     Filled<KEYBOARD_SEARCH_ITEM_COUNT, FillKeyboardSearchItems>},
    {"backlight settings", CSkinDialog::LabelScale::Truncate, BkLightRecords, nullptr, nullptr, nullptr, true},
    {"key selection", CSkinDialog::LabelScale::Truncate, MultiSelectRecords, nullptr, nullptr, nullptr, true},
    {"key settings", CSkinDialog::LabelScale::Truncate, KeyMapRecords, OnOnePage, KeyMapValue, KeyMapControls, true},
    {"virtual keyboard", CSkinDialog::LabelScale::Truncate, Filled<VIRTUAL_ITEM_COUNT, FillVirtualKeyboardItems>,
     nullptr, nullptr, VirtualControls, true},
    {"trigger", CSkinDialog::LabelScale::Truncate, TriggerRecords, nullptr, nullptr, TriggerControls},
    {"trigger value editor", CSkinDialog::LabelScale::Truncate, TriggerSetRecords, nullptr, nullptr,
     TriggerSetControls, true},
    {"key travel monitor", CSkinDialog::LabelScale::Truncate, TrackRecords, nullptr, nullptr, nullptr, true},
    {"firmware update", CSkinDialog::LabelScale::Truncate, Filled<FIRMWARE_ITEM_COUNT, FillFirmwareItems>, nullptr,
     nullptr, FirmwareControls},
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
          const UINT format = static_cast<UINT>(item.m_nFormat);
          const std::u16string value = screen.value ? screen.value(item.m_nId) : u"";
          for (const char* language : kLanguages) {
            const std::u16string& text = value.empty() ? SkinText(item.m_mapCaption, language) : value;
            if (text.empty()) continue;
            const std::vector<RECT> controls =
                screen.controls ? screen.controls(item, scale, language) : std::vector<RECT>{};
            const RECT place =
                UncoveredPart(button ? CaptionPlace(item.m_rect, *button) : item.m_rect, controls);
            const std::string where = std::string(screen.name) + ", device type " + std::to_string(deviceType) +
                                      ", scale " + std::to_string(scale) + ", item " + std::to_string(item.m_nId) +
                                      ", " + language + " \"" + platform::WideToUtf8(text) + "\"";
            EXPECT_FALSE(place.IsEmpty()) << where << ": controls cover the whole label";
            const int font = CSkinDialog::LabelFont(text, item.m_nFontSize, place, format);
            const RECT ink = platform::testing::TextInk(text, place, font, format);
            // A blank inks nothing, and nothing lies outside or under a control.
            EXPECT_TRUE(ink.IsEmpty() || Inside(ink, bound))
                << where << " at " << platform::FontPixelHeight(font) << " px: ink " << Describe(ink) << " outside "
                << Describe(bound);
            for (const RECT& control : controls) {
              EXPECT_TRUE(ink.IsEmpty() || !Overlaps(ink, control))
                  << where << ": ink " << Describe(ink) << " under the control at " << Describe(control);
            }
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// A screen's records under the skinned screen's own click search, showing
// what shows with one label (a screen of pages shows that label's page).
class ClickProbe : public CSkinDialog {
 public:
  ClickProbe(const Screen& screen, const Records& items, const SkinItem& label)
      : CSkinDialog(static_cast<int>(items.size()), StyleOf(screen)), m_screen(screen), m_label(label) {
    m_skinItems = items;
  }

 protected:
  bool IsShown(const SkinItem& item, int) const override {
    return !m_screen.together || m_screen.together(m_label, item);
  }
  bool IsClickable(const SkinItem& item, int index) const override { return IsShown(item, index); }

 private:
  static SkinStyle StyleOf(const Screen& screen) {
    SkinStyle style;
    style.labelScale = screen.labelScale;
    style.labelsClickable = screen.labelsClickable;
    return style;
  }
  const Screen& m_screen;
  const SkinItem& m_label;
};

// The pixels along the edge of `r` and its centre. What a button's own
// rectangle leaves of the face drawn for it lies between the two edges, so
// it reaches the face's edge.
std::vector<POINT> EdgeAndCentre(const RECT& r) {
  std::vector<POINT> points{{(r.left + r.right) / 2, (r.top + r.bottom) / 2}};
  for (int x = r.left; x < r.right; ++x) points.insert(points.end(), {{x, r.top}, {x, r.bottom - 1}});
  for (int y = r.top; y < r.bottom; ++y) points.insert(points.end(), {{r.left, y}, {r.right - 1, y}});
  return points;
}

// The ids, kinds and rectangles of records: device types alike in these
// lay out alike.
std::vector<std::pair<int, RECT>> Shape(const Records& items) {
  std::vector<std::pair<int, RECT>> shape;
  for (const SkinItem& item : items) shape.emplace_back(item.m_bLabel ? -item.m_nId : item.m_nId, item.m_rect);
  return shape;
}

// A toggle's face holds its caption beside the switch: a click anywhere on
// what is drawn as the button acts as the button.
TEST(Captions, AClickAnywhereOnAButtonsFaceActsAsTheButton) {
  platform::testing::EnsureApplication();
  const float savedScale = theAppData.m_fScale;
  int checked = 0;
  for (const Screen& screen : kScreens) {
    std::vector<std::vector<std::pair<int, RECT>>> seen;
    for (int deviceType : KnownDeviceTypes()) {
      const Records design = screen.records(deviceType);
      if (std::find(seen.begin(), seen.end(), Shape(design)) != seen.end()) continue;
      seen.push_back(Shape(design));
      for (double scale : kScales) {
        // Labels kept at design size meet their buttons in the picture only.
        if (screen.labelScale == CSkinDialog::LabelScale::Keep && scale != 1.0) continue;
        theAppData.m_fScale = static_cast<float>(scale);
        const Records items = Scaled(design, screen, scale);
        for (const SkinItem& label : items) {
          if (label.m_nId <= 0 || !label.m_bLabel) continue;
          const ClickProbe probe(screen, items, label);
          const SkinItem* button = probe.ButtonUnder(label);
          if (!button) continue;
          const RECT face = ButtonFace(button->m_rect, label.m_rect);
          int missed = 0;
          POINT first{};
          for (const POINT& point : EdgeAndCentre(face)) {
            const int hit = probe.ItemAt(point);
            if (hit >= 0 && items[static_cast<std::size_t>(hit)].m_nId == button->m_nId) continue;
            if (missed++ == 0) first = point;
          }
          EXPECT_EQ(missed, 0) << screen.name << ", device type " << deviceType << ", scale " << scale << ": "
                               << missed << " pixels of the face " << Describe(face) << " of button "
                               << button->m_nId << " under label " << label.m_nId << " miss it, first at " << first.x
                               << ", " << first.y;
          ++checked;
        }
      }
    }
  }
  theAppData.m_fScale = savedScale;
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
  // The firmware screen's version line.
  const std::u16string version = u"KVQM20RGB;V1.05.";
  add("firmware version", FIRMWARE_EDIT_STYLE, platform::ScaleRect(FIRMWARE_EDIT_VERSION_RECT, s), {version},
      [&](const platform::Edit& e) { return CVellDialogFirmwareUpdate::EditFont(e, s, version); });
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

namespace {

// A read-only line whose font the screen fits to the text it shows.
struct FittedLine {
  const char* name;
  UINT style;
  RECT (*rect)(double scale);
  int (*font)(const platform::Edit& edit, double scale, const std::u16string& text);
};

RECT FirmwareVersionRect(double s) { return platform::ScaleRect(FIRMWARE_EDIT_VERSION_RECT, s); }

const FittedLine kFittedLines[] = {
    {"virtual keyboard status line", VIRTUAL_STATUS_STYLE, VellDialogVirtual::StatusRect,
     VellDialogVirtual::StatusFont},
    {"firmware version", FIRMWARE_EDIT_STYLE, FirmwareVersionRect, CVellDialogFirmwareUpdate::EditFont},
};

// The font follows the width a text takes, never its ink: a descender
// ("Single:G") or a tall capital shrinks nothing, and every text that fits
// by width shows in the one font an empty line takes.
TEST(Captions, AReadOnlyLineTakesOneFontForEveryTextThatFitsItsWidth) {
  platform::testing::EnsureApplication();
  Host host;
  ASSERT_TRUE(platform::testing::Show(host));
  // Room the line keeps beside its text, with a pixel to spare for rounding.
  constexpr int kSideRoom = 6;
  int checked = 0;
  for (const FittedLine& line : kFittedLines) {
    for (double scale : kScales) {
      for (const char* language : kLanguages) {
        std::vector<std::u16string> texts{u"KVQM20RGB;V1.05.", u"gjpqy", u"ÁÉÎ|", u"펌웨어", u"键盘"};
        for (const char16_t* name : {u"G", u"LCTRL"}) {
          const std::u16string n = name;
          texts.push_back(VellDialogVirtual::StatusLine(language, VIRTUAL_MODE_SINGLE, {&n, 1}));
          texts.push_back(VellDialogVirtual::StatusLine(language, VIRTUAL_MODE_COMBO, {&n, 1}));
        }
        platform::Edit edit;
        ASSERT_TRUE(edit.Create(host, line.style, line.rect(scale)));
        const int base = line.font(edit, scale, u"");
        for (const std::u16string& text : texts) {
          if (platform::TextExtent(text, base, DT_SINGLELINE, 0).cx > line.rect(scale).Width() - kSideRoom) continue;
          EXPECT_EQ(line.font(edit, scale, text), base)
              << line.name << ", scale " << scale << ", " << language << " \"" << platform::WideToUtf8(text) << "\"";
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
