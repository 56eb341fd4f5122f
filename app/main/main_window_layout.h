// The main window's layout builders: they fill the window's record array
// with the fixed items and the keys of one family, in the window's record
// order (buttons from record 0, keys in key-index order, then the labels),
// in design pixels. The window calls exactly one of them, chosen by device
// type, before it scales the records. Records after the last one written
// keep their defaults.
#pragma once

#include <span>

#include "app/core/skin_item.h"
#include "app/layout/key_layouts.h"
#include "app/main/main_window_tables.h"

// Writes a plan from record 0 and returns the number of records it spans
// (the family's empty record included). Never writes past the array.
int WriteMainWindowRecords(const MainWindowPlan& plan, std::span<SkinItem> items);

// The five builders. The 82-key builder writes the variant without the
// backlight button for device types 2, 3 and 5; the others do not look at
// the device type.
void BuildMainLayout82(std::span<SkinItem> items, int deviceType);
void BuildMainLayout108(std::span<SkinItem> items);
void BuildMainLayout87(std::span<SkinItem> items);
void BuildMainLayout68(std::span<SkinItem> items);
void BuildMainLayout99(std::span<SkinItem> items);

// Runs the builder of the device type's family; false (nothing written)
// for a device type of 50 or more.
bool BuildMainLayout(std::span<SkinItem> items, int deviceType);
