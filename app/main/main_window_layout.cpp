/*
 * Fills the main window's records from a MainWindowPlan: buttons from record 0, then the family's
 * keys, then captions and legend. Each family builder passes one device type of its range to
 * MainWindowPlanOf. BuildMainLayout picks the builder from FamilyOfDeviceType.
 */
#include "app/main/main_window_layout.h"

int WriteMainWindowRecords(const MainWindowPlan& plan, std::span<SkinItem> items) {
  const int size = static_cast<int>(items.size());
  int next = WriteFixedRecords(plan.buttons, items, 0);
  // Without a key list the labels follow the buttons directly.
  if (plan.keys) next = WriteKeyRecords(*plan.keys, plan.keyRects, items, next);
  next = WriteFixedRecords(plan.labels, items, next);
  // The writers can return past the array; the count is clipped to its size.
  return next < size ? next : size;
}

namespace {
void BuildFor(std::span<SkinItem> items, int deviceType) {
  // A device type with no family gets no plan and nothing is written.
  if (const auto plan = MainWindowPlanOf(deviceType)) WriteMainWindowRecords(*plan, items);
}
}  // namespace

// Types 10 and above become 1. Others are passed as is so that MainWindowPlanOf's HasKeyLights
// test can choose the variant without the backlight button.
void BuildMainLayout82(std::span<SkinItem> items, int deviceType) {
  // Any type below 10 but 2, 3 and 5 gets the full set of buttons.
  BuildFor(items, deviceType < 10 ? deviceType : 1);
}
// Each wide builder uses the first type of its family's range (11, 21, 31, 41), since the wide
// plan does not depend on the exact type.
void BuildMainLayout108(std::span<SkinItem> items) { BuildFor(items, 11); }
void BuildMainLayout87(std::span<SkinItem> items) { BuildFor(items, 21); }
void BuildMainLayout68(std::span<SkinItem> items) { BuildFor(items, 31); }
void BuildMainLayout99(std::span<SkinItem> items) { BuildFor(items, 41); }

bool BuildMainLayout(std::span<SkinItem> items, int deviceType) {
  switch (FamilyOfDeviceType(deviceType)) {
    case LayoutFamily::Keys82: BuildMainLayout82(items, deviceType); return true;
    case LayoutFamily::Keys108: BuildMainLayout108(items); return true;
    case LayoutFamily::Keys87: BuildMainLayout87(items); return true;
    case LayoutFamily::Keys68: BuildMainLayout68(items); return true;
    case LayoutFamily::Keys99: BuildMainLayout99(items); return true;
    case LayoutFamily::None: break;
  }
  return false;
}
