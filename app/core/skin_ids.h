// The resource ids of every skin picture, per device type. One table for the
// program's start-up and for the resource generator that draws the pictures,
// so the two never disagree. No Qt here.
#pragma once

#include <array>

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
};
