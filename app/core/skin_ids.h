// The resource ids of every skin picture, per device type. One table for the
// program's start-up and for the resource generator that draws the pictures,
// so the two never disagree. No Qt here.
#pragma once

#include <array>

constexpr int SKIN_PICTURE_COUNT = 49;

// Resource ids of the 49 pictures for one device type, in member order;
// 0 where the device type has no picture.
struct SkinPictureIds {
  std::array<int, 3> main{};  // background, hover, selected
  std::array<std::array<int, 3>, 7> keyMapPage{};
  std::array<int, 3> firmware{};
  std::array<int, 3> bkLight{};
  int scrollBar = 0;
  std::array<int, 3> progress{};
  std::array<int, 3> multiSelect{};
  std::array<int, 3> virtualKeyboard{};
  std::array<int, 3> trigger{};
  std::array<int, 3> triggerSet{};
  std::array<int, 3> track{};

  static SkinPictureIds ForDeviceType(int deviceType);
  // Every id above in member order, as one list.
  std::array<int, SKIN_PICTURE_COUNT> All() const;
};
// Nothing but the ids: All() lists each of them once.
static_assert(sizeof(SkinPictureIds) == SKIN_PICTURE_COUNT * sizeof(int));
