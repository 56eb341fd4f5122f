/*
 * Maps a device type to the resource ids of its 49 skin pictures. ForDeviceType fills a
 * SkinPictureIds from a per-type table, a backlight range lookup, a layout-family switch and fixed
 * ids that every type shares. All then flattens the result in member order. A type missing from a
 * lookup keeps 0 in that group.
 */
#include "app/core/skin_ids.h"

#include "app/core/keyboard.h"

namespace {

struct MainIds {
  int type, bg, hover, selected;
};
// One row per device type that has a main picture, holding its background, hover and selected ids;
// a type absent here keeps main at {0, 0, 0}.
constexpr MainIds kMainIds[] = {
    {1, 101, 102, 103},  {2, 146, 147, 145},  {3, 149, 150, 148},  {4, 155, 156, 154},  {5, 241, 242, 240},
    {11, 157, 165, 161}, {12, 158, 166, 162}, {13, 159, 167, 163}, {14, 160, 168, 164}, {15, 238, 239, 237},
    {21, 187, 191, 183}, {22, 188, 192, 184}, {23, 189, 193, 185}, {24, 190, 194, 186}, {25, 232, 233, 231},
    {26, 235, 236, 234}, {31, 207, 215, 211}, {32, 208, 216, 212}, {33, 209, 217, 213}, {34, 210, 218, 214},
    {41, 250, 254, 246}, {42, 251, 255, 247}, {43, 252, 256, 248}, {44, 253, 257, 249},
};

// Backlight and key-selection pictures, tested in this order.
struct LightIds {
  std::array<int, 3> bkLight, multiSelect;
};
// The first matching test wins, so each type ending in 4 is tested before the range that holds it:
// 14 gets 171/175/136, while 13 falls through to t < 20. Types of 50 and above get zeros.
LightIds LightIdsOf(int t) {
  if (t < 10) return {{131, 132, 133}, {142, 143, 144}};
  if (t == 14) return {{171, 175, 136}, {172, 176, 137}};
  if (t < 20) return {{169, 173, 134}, {170, 174, 135}};
  if (t == 24) return {{201, 205, 197}, {202, 206, 198}};
  if (t < 30) return {{199, 203, 195}, {200, 204, 196}};
  if (t == 34) return {{221, 229, 225}, {222, 230, 226}};
  if (t < 40) return {{219, 227, 223}, {220, 228, 224}};
  if (t == 44) return {{265, 269, 261}, {262, 266, 258}};
  if (t < 50) return {{263, 267, 259}, {264, 268, 260}};
  return {};
}

// Trigger screen and travel monitor pictures, by layout family.
struct FamilyIds {
  std::array<int, 3> trigger, track;
};
// The family comes from FamilyOfDeviceType; LayoutFamily::None leaves both trigger and track at 0.
FamilyIds FamilyIdsOf(int t) {
  switch (FamilyOfDeviceType(t)) {
    case LayoutFamily::Keys82: return {{289, 290, 288}, {292, 293, 291}};
    case LayoutFamily::Keys108: return {{301, 302, 300}, {304, 305, 303}};
    case LayoutFamily::Keys87: return {{295, 296, 294}, {298, 299, 297}};
    case LayoutFamily::Keys68: return {{283, 284, 282}, {286, 287, 285}};
    case LayoutFamily::Keys99: return {{274, 275, 273}, {280, 281, 279}};
    case LayoutFamily::None: break;
  }
  return {};
}

}  // namespace

SkinPictureIds SkinPictureIds::ForDeviceType(int deviceType) {
  SkinPictureIds ids;
  for (const MainIds& m : kMainIds) {
    if (m.type == deviceType) ids.main = {m.bg, m.hover, m.selected};
  }
  for (int p = 0; p < 7; ++p) {
    for (int j = 0; j < 3; ++j) {
      // Consecutive ids from 107: page 0 is 107..109 and page 6 is 125..127.
      ids.keyMapPage[static_cast<std::size_t>(p)][static_cast<std::size_t>(j)] = 107 + 3 * p + j;
    }
  }
  ids.firmware = {128, 129, 130};
  const LightIds light = LightIdsOf(deviceType);
  ids.bkLight = light.bkLight;
  ids.multiSelect = light.multiSelect;
  ids.scrollBar = 138;
  ids.progress = {139, 140, 141};
  ids.virtualKeyboard = {244, 245, 243};
  ids.triggerSet = {277, 278, 276};
  const FamilyIds family = FamilyIdsOf(deviceType);
  ids.trigger = family.trigger;
  ids.track = family.track;
  return ids;
}


std::array<int, SKIN_PICTURE_COUNT> SkinPictureIds::All() const {
  std::array<int, SKIN_PICTURE_COUNT> all{};
  std::size_t n = 0;
  // n ends at exactly 49 because the groups below are added in member order and sum to
  // SKIN_PICTURE_COUNT (3 + 7×3 + 3 + 3 + 1 + 6×3).
  const auto add = [&](const auto& group) {
    for (int id : group) all[n++] = id;
  };
  add(main);
  for (const auto& page : keyMapPage) add(page);
  add(firmware);
  add(bkLight);
  add(std::array<int, 1>{scrollBar});
  add(progress);
  add(multiSelect);
  add(virtualKeyboard);
  add(trigger);
  add(triggerSet);
  add(track);
  return all;
}
