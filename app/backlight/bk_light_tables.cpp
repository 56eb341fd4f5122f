#include "app/backlight/bk_light_tables.h"

#include <iterator>

namespace {

// The seven buttons are 85 x 34 at y 420, 105 pixels apart; each label lies
// on its button, 5 pixels in and reaching 2 pixels past its right edge.
constexpr FixedItem kBkLightFixed[] = {
    FixedButton(BKLIGHT_ITEM_CLOSE, {818, 12, 838, 32}),
    FixedButton(BKLIGHT_ITEM_READ, {388, 420, 473, 454}),
    FixedButton(BKLIGHT_ITEM_DEFAULT, {73, 420, 158, 454}),
    FixedButton(BKLIGHT_ITEM_WRITE, {493, 420, 578, 454}),
    FixedButton(BKLIGHT_ITEM_CANCEL, {703, 420, 788, 454}),
    FixedButton(BKLIGHT_ITEM_OK, {598, 420, 683, 454}),
    FixedButton(BKLIGHT_ITEM_SET_ALL, {178, 420, 263, 454}),
    FixedButton(BKLIGHT_ITEM_MULTI_KEY, {283, 420, 368, 454}),
    FixedLabel(BKLIGHT_ITEM_CLOSE, {350, 13, 502, 45}, u"배경색 설정", u"背光设置面板", u"BackLight Settings"),
    FixedLabel(BKLIGHT_ITEM_READ, {393, 428, 475, 454}, u"불러오기", u"读取背光", u"Read"),
    FixedLabel(BKLIGHT_ITEM_DEFAULT, {78, 428, 160, 454}, u"초기화", u"恢复默认", u"Default"),
    FixedLabel(BKLIGHT_ITEM_WRITE, {498, 428, 580, 454}, u"배색적용", u"写入背光", u"Write"),
    FixedLabel(BKLIGHT_ITEM_CANCEL, {708, 428, 790, 454}, u"취소", u"取消", u"Cancel"),
    FixedLabel(BKLIGHT_ITEM_OK, {603, 428, 685, 454}, u"확인", u"确定", u"OK"),
    FixedLabel(BKLIGHT_ITEM_SET_ALL, {183, 428, 265, 454}, u"전체키 설정", u"全域设置", u"Set All"),
    FixedLabel(BKLIGHT_ITEM_MULTI_KEY, {288, 428, 370, 454}, u"멀티키 설정", u"多键设置", u"Multi Key"),
};
static_assert(std::size(kBkLightFixed) == BKLIGHT_FIRST_KEY_RECORD);

// The title lies where the backlight screen's does; the Set Color label
// lies inside its button.
constexpr FixedItem kMultiSelectFixed[] = {
    FixedButton(MULTISELECT_ITEM_CLOSE, {815, 9, 848, 45}),
    FixedButton(MULTISELECT_ITEM_SET_COLOR, {350, 46, 502, 80}),
    FixedLabel(MULTISELECT_ITEM_CLOSE, {350, 13, 502, 45}, u"멀티키 설정 패널", u"多键设置面板", u"Set Multi Key"),
    FixedLabel(MULTISELECT_ITEM_SET_COLOR, {355, 55, 502, 80}, u"색상선택", u"设置", u"Set Color"),
};
static_assert(std::size(kMultiSelectFixed) == MULTISELECT_FIRST_KEY_RECORD);

// Key rectangles, index = key index − 1, one keyboard row after the other
// (rows 45, 41, 40, 40, 41 and 43 pixels high).
constexpr RECT kKeys[] = {
    {82, 111, 125, 156},  // 1 Esc
    {147, 111, 188, 156},  // 2 F1
    {192, 111, 233, 156},  // 3 F2
    {237, 111, 277, 156},  // 4 F3
    {281, 111, 322, 156},  // 5 F4
    {343, 111, 384, 156},  // 6 F5
    {388, 111, 429, 156},  // 7 F6
    {433, 111, 473, 156},  // 8 F7
    {477, 111, 518, 156},  // 9 F8
    {539, 111, 580, 156},  // 10 F9
    {584, 111, 625, 156},  // 11 F10
    {629, 111, 669, 156},  // 12 F11
    {673, 111, 714, 156},  // 13 F12
    {735, 111, 776, 156},  // 14 Del
    {82, 168, 124, 209},  // 15 ~
    {128, 168, 168, 209},  // 16 1
    {172, 168, 212, 209},  // 17 2
    {216, 168, 256, 209},  // 18 3
    {260, 168, 300, 209},  // 19 4
    {304, 168, 343, 209},  // 20 5
    {347, 168, 386, 209},  // 21 6
    {390, 168, 429, 209},  // 22 7
    {433, 168, 472, 209},  // 23 8
    {476, 168, 516, 209},  // 24 9
    {520, 168, 560, 209},  // 25 0
    {564, 168, 603, 209},  // 26 -
    {607, 168, 646, 209},  // 27 +
    {650, 168, 733, 209},  // 28 BackSpace
    {737, 168, 777, 209},  // 29 Home
    {82, 213, 148, 253},  // 30 Tab
    {152, 213, 192, 253},  // 31 Q
    {196, 213, 236, 253},  // 32 W
    {240, 213, 279, 253},  // 33 E
    {283, 213, 322, 253},  // 34 R
    {326, 213, 365, 253},  // 35 T
    {369, 213, 408, 253},  // 36 Y
    {412, 213, 451, 253},  // 37 U
    {455, 213, 495, 253},  // 38 I
    {499, 213, 539, 253},  // 39 O
    {543, 213, 583, 253},  // 40 P
    {587, 213, 627, 253},  // 41 [
    {631, 213, 670, 253},  // 42 ]
    {674, 213, 733, 253},  // 43 \ (backslash)
    {737, 213, 777, 253},  // 44 PgUp
    {82, 257, 164, 297},  // 45 Caps Lock
    {168, 257, 207, 297},  // 46 A
    {211, 257, 250, 297},  // 47 S
    {254, 257, 294, 297},  // 48 D
    {298, 257, 338, 297},  // 49 F
    {342, 257, 382, 297},  // 50 G
    {386, 257, 426, 297},  // 51 H
    {430, 257, 469, 297},  // 52 J
    {473, 257, 512, 297},  // 53 K
    {516, 257, 555, 297},  // 54 L
    {559, 257, 598, 297},  // 55 ;
    {602, 257, 641, 297},  // 56 '
    {645, 257, 733, 297},  // 57 Enter
    {737, 257, 777, 297},  // 58 PgDown
    {82, 301, 184, 342},  // 59 Shift
    {188, 301, 228, 342},  // 60 Z
    {232, 301, 272, 342},  // 61 X
    {276, 301, 316, 342},  // 62 C
    {320, 301, 360, 342},  // 63 V
    {364, 301, 403, 342},  // 64 B
    {407, 301, 446, 342},  // 65 N
    {450, 301, 489, 342},  // 66 M
    {493, 301, 532, 342},  // 67 <
    {536, 301, 575, 342},  // 68 >
    {579, 301, 619, 342},  // 69 ?
    {623, 301, 689, 342},  // 70 Shift
    {693, 301, 733, 342},  // 71 Up
    {737, 301, 777, 342},  // 72 End
    {82, 346, 138, 389},  // 73 Ctrl
    {142, 346, 194, 389},  // 74 Win
    {198, 346, 250, 389},  // 75 Alt
    {254, 346, 516, 389},  // 76 Space
    {520, 346, 560, 389},  // 77 Alt
    {564, 346, 604, 389},  // 78 Fn
    {608, 346, 647, 389},  // 79 Ctrl
    {651, 346, 690, 389},  // 80 Left
    {694, 346, 733, 389},  // 81 Down
    {737, 346, 777, 389},  // 82 Right
};
static_assert(std::size(kKeys) == KeyCountOfFamily(LayoutFamily::Keys82));

}  // namespace

std::span<const FixedItem> BkLightFixedItems() { return kBkLightFixed; }
std::span<const FixedItem> MultiSelectFixedItems() { return kMultiSelectFixed; }
std::span<const RECT> BkLightKeyRects() { return kKeys; }
