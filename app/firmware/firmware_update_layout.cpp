/*
 * Writes the firmware screen's eleven fixed records, five buttons and then six labels, into the
 * start of the screen's record array through WriteFixedRecords. Each button's label rectangle is
 * the button's with its top lowered by five pixels; for example, Open's 113 becomes 118.
 */
#include "app/firmware/firmware_update_layout.h"

#include <iterator>
#include <span>

#include "app/layout/screen_records.h"

namespace {

// Buttons show their part of the picture; labels their captions.
constexpr FixedItem kRecords[] = {
    FixedButton(FIRMWARE_ITEM_CLOSE, {362, 8, 377, 23}),
    FixedButton(FIRMWARE_ITEM_GET_VERSION, {269, 75, 360, 100}),
    FixedButton(FIRMWARE_ITEM_OPEN, {269, 113, 360, 137}),
    FixedButton(FIRMWARE_ITEM_UPDATE, {64, 181, 173, 208}),
    FixedButton(FIRMWARE_ITEM_CANCEL, {213, 181, 322, 208}),
    FixedLabel(FIRMWARE_LABEL_FILE, {28, 118, 105, 135}, u"펌웨어 파일", u"载入文件：", u"File"),
    FixedLabel(FIRMWARE_LABEL_TITLE, {100, 15, 266, 45}, u"펌웨어 업데이트", u"键盘固件升级", u"Firmware Update"),
    FixedLabel(FIRMWARE_LABEL_GET_VERSION, {269, 80, 360, 100}, u"펌웨어 버전 확인", u"获取固件版本", u"Get Version"),
    FixedLabel(FIRMWARE_LABEL_OPEN, {269, 118, 360, 137}, u"열기", u"打开", u"Open"),
    FixedLabel(FIRMWARE_LABEL_UPDATE, {64, 186, 173, 208}, u"업데이트", u"更新", u"Update"),
    FixedLabel(FIRMWARE_LABEL_CANCEL, {213, 186, 322, 208}, u"취소", u"取消", u"Cancel"),
};
static_assert(std::size(kRecords) == 11, "records 0 to 10");

}  // namespace

void FillFirmwareItems(SkinItem* items, int count) {
  // A null array, or one shorter than the table, is left untouched rather than written past.
  if (!items || count < static_cast<int>(std::size(kRecords))) return;
  WriteFixedRecords(kRecords, std::span<SkinItem>(items, static_cast<std::size_t>(count)), 0);
}
