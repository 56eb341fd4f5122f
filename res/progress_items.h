// The progress dialog's items at design size (id, kind, rectangle), as the
// dialog lays them out. Labels are written by the program over the picture.
#pragma once

#include "platform/core/types.h"

namespace res::progress {

enum class ItemKind { CloseBox, Button, Label };

struct ItemDef {
  int id;
  ItemKind kind;
  RECT rect;
  int font;
  const char16_t* korean;
  const char16_t* chinese;
  const char16_t* english;
};

inline constexpr ItemDef kItems[] = {
    {89, ItemKind::CloseBox, {362, 8, 377, 23}, 0, u"", u"", u""},
    {93, ItemKind::Button, {138, 181, 247, 208}, 0, u"", u"", u""},
    {187, ItemKind::Label, {42, 116, 333, 135}, 13, u"주의! 키보드 연결을 끊지 마세요!", u"正在读写键盘，请勿插拔！",
     u"Keep the keyboard connected!"},
    {188, ItemKind::Label, {100, 13, 266, 45}, 17, u"설정기록중", u"读写进度", u"Progress"},
    {193, ItemKind::Label, {138, 186, 247, 207}, 13, u"취소", u"取消", u"Cancel"},
};

// The bar grows from (29, 153), 8 pixels high, by at most 340 pixels.
inline constexpr RECT kBar{29, 153, 29 + 340, 161};
inline constexpr SIZE kSize{385, 220};

}  // namespace res::progress
