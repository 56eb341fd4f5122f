/*
 * Supplies the firmware screen's fixed layout: one table of eleven records, each with an id, a
 * design-space rectangle and, for labels, captions in three languages. FillFirmwareItems copies
 * the records into the dialog's skin items in table order, so item i always takes record i.
 * Buttons get only an id and a rectangle; labels are also marked as labels and given their
 * captions.
 */
#include "app/firmware/FirmwareUpdateLayout.h"

#include <iterator>

#include "app/core/language.h"

namespace {

// A record is a label exactly when its Korean caption is set; the other two captions are read only
// then.
struct Record {
  int id;
  RECT rect;
  // Labels only: their captions; buttons show their part of the picture.
  const char16_t* korean;
  const char16_t* chinese;
  const char16_t* english;
};

// Rectangles are in unscaled design pixels. Each label sits 5 px below its button's top inside the
// same area, e.g. Get Version's button at top 75 and its label at top 80.
constexpr Record kRecords[] = {
    {FIRMWARE_ITEM_CLOSE, {362, 8, 377, 23}, nullptr, nullptr, nullptr},
    {FIRMWARE_ITEM_GET_VERSION, {269, 75, 360, 100}, nullptr, nullptr, nullptr},
    {FIRMWARE_ITEM_OPEN, {269, 113, 360, 137}, nullptr, nullptr, nullptr},
    {FIRMWARE_ITEM_UPDATE, {64, 181, 173, 208}, nullptr, nullptr, nullptr},
    {FIRMWARE_ITEM_CANCEL, {213, 181, 322, 208}, nullptr, nullptr, nullptr},
    {FIRMWARE_LABEL_FILE, {28, 118, 105, 135}, u"펌웨어 파일", u"载入文件：", u"File"},
    {FIRMWARE_LABEL_TITLE, {100, 15, 266, 45}, u"펌웨어 업데이트", u"键盘固件升级", u"Firmware Update"},
    {FIRMWARE_LABEL_GET_VERSION, {269, 80, 360, 100}, u"펌웨어 버전 확인", u"获取固件版本", u"Get Version"},
    {FIRMWARE_LABEL_OPEN, {269, 118, 360, 137}, u"열기", u"打开", u"Open"},
    {FIRMWARE_LABEL_UPDATE, {64, 186, 173, 208}, u"업데이트", u"更新", u"Update"},
    {FIRMWARE_LABEL_CANCEL, {213, 186, 322, 208}, u"취소", u"取消", u"Cancel"},
};
static_assert(std::size(kRecords) == 11, "records 0 to 10");

}  // namespace

void FillFirmwareItems(SkinItem* items, int count) {
  // A null array, or one shorter than the table, is left untouched rather than half filled.
  if (!items || count < static_cast<int>(std::size(kRecords))) return;
  for (std::size_t i = 0; i < std::size(kRecords); ++i) {
    const Record& r = kRecords[i];
    SkinItem& item = items[i];
    item.m_nId = r.id;
    item.m_rect = r.rect;
    // Buttons keep whatever label flag and captions the item already had.
    if (!r.korean) continue;
    item.m_bLabel = 1;
    item.m_mapCaption[LANG_KOREAN] = r.korean;
    item.m_mapCaption[LANG_CHINESE] = r.chinese;
    item.m_mapCaption[LANG_ENGLISH] = r.english;
  }
}
