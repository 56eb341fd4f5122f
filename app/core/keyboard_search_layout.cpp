/*
 * Fills the six records of the keyboard search window in place: two buttons and four labels, each
 * at its design-size rectangle, with Korean, Chinese and English texts.
 */
#include "app/core/keyboard_search_layout.h"

void FillKeyboardSearchItems(SkinItem* items, int count) {
  // Leaves the records untouched when the array is null or shorter than
  // KEYBOARD_SEARCH_ITEM_COUNT, since items[5] is written.
  if (!items || count < KEYBOARD_SEARCH_ITEM_COUNT) return;
  FillSkinButton(items[0], KEYBOARD_SEARCH_ITEM_CLOSE, {377, 8, 392, 23});
  items[0].m_mapTip = {{LANG_KOREAN, u"찾기 중지"}, {LANG_CHINESE, u"停止查找"}, {LANG_ENGLISH, u"Stop looking"}};
  FillSkinButton(items[1], KEYBOARD_SEARCH_ITEM_STOP, {125, 150, 275, 180});
  items[1].m_mapTip = items[0].m_mapTip;
  FillSkinLabel(items[2], KEYBOARD_SEARCH_ITEM_TITLE, {20, 13, 360, 45}, 17, u"키보드 찾는 중", u"正在查找键盘",
                u"Looking for the keyboard");
  FillSkinLabel(items[3], KEYBOARD_SEARCH_ITEM_LOOKING, {16, 68, 384, 90}, 13, u"Korvane이 키보드를 찾고 있습니다.",
                u"Korvane 正在查找键盘。", u"Korvane is looking for the keyboard.");
  FillSkinLabel(items[4], KEYBOARD_SEARCH_ITEM_PLUG_IN, {16, 96, 384, 118}, 13, u"키보드를 연결해 주세요.",
                u"请连接键盘。", u"Please plug it in.");
  FillSkinLabel(items[5], KEYBOARD_SEARCH_ITEM_STOP_LABEL, {125, 155, 275, 177}, 13, u"찾기 중지", u"停止查找",
                u"Stop looking");
}
