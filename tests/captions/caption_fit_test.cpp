// Every caption a screen draws, in each of the three languages, fits its
// rectangle at scale 1, as measured with the font the screen draws it in
// (its record's font, or the largest smaller one that fits).
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "app/backlight/bk_light_tables.h"
#include "app/backlight/key_light_screen.h"
#include "app/core/language.h"
#include "app/core/progress_layout.h"
#include "app/core/skin_dialog.h"
#include "app/firmware/firmware_update_layout.h"
#include "app/keymap/key_map_layout.h"
#include "app/keymap/virtual_keyboard_layout.h"
#include "app/layout/key_layouts.h"
#include "app/main/main_window_layout.h"
#include "app/main/main_window_tables.h"
#include "app/track/track_tables.h"
#include "app/trigger/trigger_tables.h"
#include "platform/core/codepage.h"
#include "platform/fonts.h"
#include "platform/testing/harness.h"

namespace {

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

struct Screen {
  const char* name;
  // How the screen's labels take the scale (its SkinStyle's labelScale).
  CSkinDialog::LabelScale labelScale;
  // The screen's records at design size, as it lays them out for a device type.
  Records (*records)(int deviceType);
};

// One row per screen. A screen that is added to the program adds its row
// here (and its library in CMakeLists.txt), so its captions are checked in
// every language for every device type.
const Screen kScreens[] = {
    {"main window", CSkinDialog::LabelScale::PlusOne, MainWindowRecords},
    {"progress", CSkinDialog::LabelScale::Keep, Filled<PROGRESS_ITEM_COUNT, FillProgressItems>},
    {"backlight settings", CSkinDialog::LabelScale::Truncate, BkLightRecords},
    {"key selection", CSkinDialog::LabelScale::Truncate, MultiSelectRecords},
    {"key settings", CSkinDialog::LabelScale::Truncate, KeyMapRecords},
    {"virtual keyboard", CSkinDialog::LabelScale::Truncate, Filled<VIRTUAL_ITEM_COUNT, FillVirtualKeyboardItems>},
    {"trigger", CSkinDialog::LabelScale::Truncate, TriggerRecords},
    {"trigger value editor", CSkinDialog::LabelScale::Truncate, TriggerSetRecords},
    {"key travel monitor", CSkinDialog::LabelScale::Truncate, TrackRecords},
    {"firmware update", CSkinDialog::LabelScale::Truncate, Filled<FIRMWARE_ITEM_COUNT, FillFirmwareItems>},
};

const char* const kLanguages[] = {LANG_KOREAN, LANG_CHINESE, LANG_ENGLISH};

TEST(Captions, EveryCaptionFitsItsRectangleInEveryLanguage) {
  platform::testing::EnsureApplication();
  int checked = 0;
  for (const Screen& screen : kScreens) {
    for (int deviceType : KnownDeviceTypes()) {
      for (const SkinItem& item : screen.records(deviceType)) {
        if (item.m_nId <= 0 || !item.m_bLabel) continue;
        const int font = CSkinDialog::ScaledLabelFont(item.m_nFontSize, 1.0, screen.labelScale);
        const UINT format = static_cast<UINT>(item.m_nFormat);
        for (const char* language : kLanguages) {
          const std::u16string& text = SkinText(item.m_mapCaption, language);
          if (text.empty()) continue;
          const int drawn = CSkinDialog::LabelFont(text, font, item.m_rect, format);
          const SIZE extent = platform::TextExtent(text, drawn, format, item.m_rect.Width());
          const bool fits = (format & DT_WORDBREAK) ? extent.cy <= item.m_rect.Height()
                                                    : extent.cx <= item.m_rect.Width();
          EXPECT_TRUE(fits) << screen.name << ", device type " << deviceType << ", item " << item.m_nId << ", "
                            << language << " \"" << platform::WideToUtf8(text) << "\": " << extent.cx << " x " << extent.cy
                            << " at " << platform::FontPixelHeight(drawn) << " px in " << item.m_rect.Width()
                            << " x " << item.m_rect.Height();
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
