/*
 * Fills the first five progress-dialog records at design size: close and cancel buttons, then
 * notice, title and cancel labels, each label with its font size and Korean, Chinese and English
 * texts.
 */
#include "app/core/progress_layout.h"

void FillProgressItems(SkinItem* items, int count) {
  if (!items || count < 5) return;
  FillSkinButton(items[0], PROGRESS_ITEM_CLOSE, {362, 8, 377, 23});
  FillSkinButton(items[1], PROGRESS_ITEM_CANCEL, {138, 181, 247, 208});
  FillSkinLabel(items[2], PROGRESS_ITEM_NOTICE, {42, 116, 333, 135}, 13, u"주의! 키보드 연결을 끊지 마세요!",
                u"正在读写键盘，请勿插拔！", u"Keep the keyboard connected!");
  FillSkinLabel(items[3], PROGRESS_ITEM_TITLE, {100, 13, 266, 45}, 17, u"설정기록중", u"读写进度", u"Progress");
  FillSkinLabel(items[4], PROGRESS_ITEM_CANCEL_LABEL, {138, 186, 247, 207}, 13, u"취소", u"取消", u"Cancel");
}
