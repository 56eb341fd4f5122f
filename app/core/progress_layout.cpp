#include "app/core/progress_layout.h"

#include "app/core/language.h"

namespace {

void Button(SkinItem& item, int id, RECT rect) {
  item.m_nId = id;
  item.m_rect = rect;
}

void Label(SkinItem& item, int id, RECT rect, int fontSize, const char16_t* korean, const char16_t* chinese,
           const char16_t* english) {
  item.m_nId = id;
  item.m_rect = rect;
  item.m_bLabel = 1;
  item.m_nFontSize = fontSize;
  item.m_mapCaption[LANG_KOREAN] = korean;
  item.m_mapCaption[LANG_CHINESE] = chinese;
  item.m_mapCaption[LANG_ENGLISH] = english;
}

}  // namespace

void FillProgressItems(SkinItem* items, int count) {
  if (!items || count < 5) return;
  Button(items[0], PROGRESS_ITEM_CLOSE, {362, 8, 377, 23});
  Button(items[1], PROGRESS_ITEM_CANCEL, {138, 181, 247, 208});
  Label(items[2], PROGRESS_ITEM_NOTICE, {42, 116, 333, 135}, 13, u"주의! 키보드 연결을 끊지 마세요!",
        u"正在读写键盘，请勿插拔！", u"Keep the keyboard connected!");
  Label(items[3], PROGRESS_ITEM_TITLE, {100, 13, 266, 45}, 17, u"설정기록중", u"读写进度", u"Progress");
  Label(items[4], PROGRESS_ITEM_CANCEL_LABEL, {138, 186, 247, 207}, 13, u"취소", u"取消", u"Cancel");
}
