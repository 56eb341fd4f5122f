/*
 * Holds the design-size records and geometry for both trigger screens, plus the text builders they
 * share. Rectangles are scaled by truncation, with a pixel added to the top and height of the
 * panel and edits. Travel and threshold texts are built digit by digit from tenths of a
 * millimetre. The info panel's three-line text is built in Chinese, English or Korean. The bar's
 * rows come from the limits in proportion to a fixed number of tenths.
 */
#include "app/trigger/trigger_tables.h"

#include <cstddef>

#include "app/core/language.h"
#include "platform/skin.h"

namespace {

using platform::TruncToInt;

// The fixed records of the trigger screen. Each text label lies inside its
// button (same left and right, 6 pixels lower, 10 for Track) and comes after
// it, so a click on the text acts as the button.
constexpr FixedItem kTriggerFixed[TRIGGER_FIXED_COUNT] = {
    FixedButton(TRIGGER_ITEM_CLOSE, {1218, 12, 1238, 37}),
    FixedButton(TRIGGER_ITEM_SELECT_ALL, {109, 415, 227, 446}),
    FixedButton(TRIGGER_ITEM_SET, {241, 415, 360, 446}),
    FixedButton(TRIGGER_ITEM_READ, {501, 415, 618, 446}),
    FixedButton(TRIGGER_ITEM_WRITE, {635, 415, 753, 446}),
    FixedButton(TRIGGER_ITEM_OK, {893, 415, 1012, 446}),
    FixedButton(TRIGGER_ITEM_CANCEL, {1027, 415, 1144, 446}),
    FixedButton(TRIGGER_ITEM_TRACK, {50, 96, 230, 129}),
    FixedLabel(TRIGGER_LABEL_TITLE, {510, 13, 740, 45}, u"래피드트리거 설정", u"动态快速触发设置",
     u"Dynamic Rapid Trigger Setting", 17),
    FixedLabel(TRIGGER_LABEL_SELECT_ALL, {109, 421, 227, 446}, u"전체선택", u"全选", u"Select All"),
    FixedLabel(TRIGGER_LABEL_SET, {241, 421, 360, 446}, u"트리거 설정", u"设置", u"Set"),
    FixedLabel(TRIGGER_LABEL_READ, {501, 421, 618, 446}, u"불러오기", u"从键盘读取", u"Read"),
    FixedLabel(TRIGGER_LABEL_WRITE, {635, 421, 753, 446}, u"저장하기", u"写入到键盘", u"Update"),
    FixedLabel(TRIGGER_LABEL_OK, {893, 421, 1012, 446}, u"확인", u"确定", u"OK"),
    FixedLabel(TRIGGER_LABEL_CANCEL, {1027, 421, 1144, 446}, u"취소", u"取消", u"Cancel"),
    FixedLabel(TRIGGER_LABEL_TRACK, {50, 106, 230, 129}, u"실시간 확인", u"实时跟踪按键行程", u"Real-time to Track"),
    // The ranges run wider than their rectangle in every language; the
    // space around it is free, so they are not cut off.
    FixedLabel(TRIGGER_LABEL_RANGES, {260, 70, 660, 93},
     u"입력지점 범위:0.8-2.8mm/해제지점 범위:1.0-3.0mm/민감도 범위:0.3-0.7mm",
     u"上限:0.8-2.8mm/下限:1.0-3.0mm/阀值:0.3-0.7mm",
     u"Upper Limit:0.8-2.8mm/Lower Limit:1.0-3.0mm/Threshold:0.3-0.7mm", 13, DT_CENTER | DT_NOCLIP),
};

// The editor's records in array order; the two second lines are Korean only.
constexpr UINT kRight = DT_RIGHT;
// A value's step button: one half of a spin button.
constexpr FixedItem SpinButton(int id, RECT r) {
  // A FixedButton that also reports the spin-button accessible role.
  return WithRole(FixedButton(id, r), platform::AccessibleRole::SpinButton);
}

// The Korean second lines stay in this array; TriggerSetItems filters them out for other
// languages.
constexpr FixedItem kTriggerSetItems[TRIGGER_SET_ITEM_COUNT] = {
    FixedButton(TRIGGER_SET_CLOSE, {362, 8, 377, 23}),
    FixedButton(TRIGGER_SET_OK, {64, 189, 173, 216}),
    FixedButton(TRIGGER_SET_CANCEL, {216, 189, 324, 216}),
    FixedLabel(TRIGGER_SET_LABEL_TITLE, {65, 15, 295, 45}, u"트리거 설정", u"动态快速触发设置",
     u"Dynamic Rapid Trigger Setting", 17),
    FixedLabel(TRIGGER_SET_LABEL_OK, {64, 194, 173, 216}, u"확인", u"确定", u"OK"),
    FixedLabel(TRIGGER_SET_LABEL_CANCEL, {216, 194, 324, 216}, u"취소", u"取消", u"Cancel"),
    FixedLabel(TRIGGER_SET_LABEL_UPPER, {198, 74, 290, 86}, u"트리거 범위:", u"上限:", u"UpperLimit:", 11, kRight),
    FixedLabel(TRIGGER_SET_LABEL_UPPER_2, {198, 86, 290, 98}, u"(입력지점)", u"", u"", 11, kRight),
    FixedLabel(TRIGGER_SET_LABEL_LOWER, {198, 109, 290, 121}, u"트리거 범위:", u"下限:", u"LowerLimit:", 11, kRight),
    FixedLabel(TRIGGER_SET_LABEL_LOWER_2, {198, 121, 290, 133}, u"(해제지점)", u"", u"", 11, kRight),
    FixedLabel(TRIGGER_SET_LABEL_THRESHOLD, {198, 142, 290, 162}, u"트리거 민감도:", u"阀值:", u"Threshold:", 11,
     kRight),
    SpinButton(TRIGGER_SET_UPPER_DOWN, {292, 74, 312, 94}),
    SpinButton(TRIGGER_SET_UPPER_UP, {339, 74, 359, 94}),
    SpinButton(TRIGGER_SET_LOWER_DOWN, {292, 107, 312, 129}),
    SpinButton(TRIGGER_SET_LOWER_UP, {339, 107, 359, 129}),
    SpinButton(TRIGGER_SET_THRESHOLD_DOWN, {292, 140, 312, 162}),
    SpinButton(TRIGGER_SET_THRESHOLD_UP, {339, 140, 359, 162}),
};

// Tops of the editor's three edits, before the pixel the edits are moved down by.
constexpr int kEditTops[TRIGGER_SET_EDIT_COUNT] = {86, 118, 143};
constexpr int kEditLeft = 310;
constexpr int kEditWidth = 28;
constexpr int kEditHeight = 14;

// The info panel before scaling; it is moved down and made taller by a pixel.
constexpr POINT kPanelOrigin{59, 152};
constexpr SIZE kPanelSize{170, 64};

// Both bounds are inclusive.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

std::span<const FixedItem> TriggerFixedItems() { return kTriggerFixed; }

// Worked example: at s = 1 the panel is {59, 153, 229, 217}; at s = 2 it is {118, 305, 458, 434}.
RECT TriggerInfoPanelRect(double s) {
  const int x = TruncToInt(kPanelOrigin.x * s);
  const int y = TruncToInt(kPanelOrigin.y * s) + 1;
  return {x, y, x + TruncToInt(kPanelSize.cx * s), y + TruncToInt(kPanelSize.cy * s) + 1};
}

// Out-of-range values give an empty text. For example, 25 yields "2" "." "5", then the unit; 8
// yields "0.8".
std::u16string TravelText(int tenths, std::u16string_view unit) {
  if (!InRange(tenths, TRIGGER_TRAVEL_TEXT_MIN, TRIGGER_TRAVEL_TEXT_MAX)) return {};
  std::u16string text;
  text += static_cast<char16_t>(u'0' + tenths / 10);
  text += u'.';
  text += static_cast<char16_t>(u'0' + tenths % 10);
  text += unit;
  return text;
}

std::u16string ThresholdText(int step, std::u16string_view unit) {
  // Out-of-range steps give an empty text. For example, step 2 yields "0.5".
  if (!InRange(step, 0, TRIGGER_THRESHOLD_MAX)) return {};
  // Step t is (t + 3) tenths of a millimetre.
  return u"0." + std::u16string(1, static_cast<char16_t>(u'3' + step)) + std::u16string(unit);
}

namespace {

// The panel's three line heads in front of the values.
struct InfoHeads {
  std::u16string_view upper, lower, threshold;
};

// The Korean heads also serve any language value the switch does not list.
InfoHeads InfoHeadsOf(std::string_view language) {
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: return {u"上限：", u"下限：", u"阀值："};
    case TextLanguage::English: return {u"Upper Limit: ", u"Lower Limit: ", u"Threhold: "};
    case TextLanguage::Korean: break;
  }
  return {u"트리거 범위(입력지점): ", u"트리거 범위(해제지점): ", u"트리거 민감도: "};
}

}  // namespace

// The heads are joined by CRLF with their trailing space dropped. The Chinese heads end in a
// full-width colon, so they are kept whole.
std::u16string TriggerInfoLegend(std::string_view language) {
  const InfoHeads heads = InfoHeadsOf(language);
  std::u16string text;
  for (std::u16string_view head : {heads.upper, heads.lower, heads.threshold}) {
    if (!text.empty()) text += u"\r\n";
    if (head.ends_with(u' ')) head.remove_suffix(1);
    text += head;
  }
  return text;
}

// Each line is a head followed directly by its value; the English and Korean heads carry their own
// separating space.
std::u16string TriggerInfoText(std::string_view language, std::u16string_view upper, std::u16string_view lower,
                               std::u16string_view threshold) {
  const InfoHeads heads = InfoHeadsOf(language);
  std::u16string text(heads.upper);
  text += upper;
  text += u"\r\n";
  text += heads.lower;
  text += lower;
  text += u"\r\n";
  text += heads.threshold;
  text += threshold;
  return text;
}

// The legend plus one text per travel value, giving the font search every width the panel can
// show.
std::vector<std::u16string> TriggerInfoTexts(std::string_view language) {
  std::vector<std::u16string> texts{TriggerInfoLegend(language)};
  // Each travel text on both limit lines, each step on the threshold line.
  for (int v = TRIGGER_TRAVEL_TEXT_MIN; v <= TRIGGER_TRAVEL_TEXT_MAX; ++v) {
    const std::u16string travel = TravelText(v, TRIGGER_INFO_UNIT);
    // The threshold step cycles 0..MAX as v rises from MIN, so every step appears once there are
    // at least MAX + 1 travel values.
    const int step = (v - TRIGGER_TRAVEL_TEXT_MIN) % (TRIGGER_THRESHOLD_MAX + 1);
    texts.push_back(TriggerInfoText(language, travel, travel, ThresholdText(step, TRIGGER_INFO_UNIT)));
  }
  return texts;
}

// An out-of-range upper limit goes to its minimum and an out-of-range lower limit to its maximum.
// Their relative order is not checked.
KeyTrigger NormalisedLimits(KeyTrigger t) {
  if (!InRange(t.nUpper, TRIGGER_UPPER_MIN, TRIGGER_UPPER_MAX)) t.nUpper = TRIGGER_UPPER_MIN;
  if (!InRange(t.nLower, TRIGGER_LOWER_MIN, TRIGGER_LOWER_MAX)) t.nLower = TRIGGER_LOWER_MAX;
  return t;
}

// An out-of-range step is shown as step 0.
int ShownThresholdStep(int step) { return InRange(step, 0, TRIGGER_THRESHOLD_MAX) ? step : 0; }

KeyTrigger EditorSeed(KeyTrigger t) {
  t = NormalisedLimits(t);
  t.nThreshold = ShownThresholdStep(t.nThreshold);
  return t;
}

// Array order is kept, so the records come out in the same order with only the second lines
// removed.
std::vector<FixedItem> TriggerSetItems(bool korean) {
  std::vector<FixedItem> out;
  for (const FixedItem& item : kTriggerSetItems) {
    const bool secondLine = item.id == TRIGGER_SET_LABEL_UPPER_2 || item.id == TRIGGER_SET_LABEL_LOWER_2;
    if (secondLine && !korean) continue;
    out.push_back(item);
  }
  return out;
}

// Example: Upper gives {310, 87, 338, 102}, one pixel lower and one pixel taller than the bare
// constants.
RECT TriggerSetEditDesignRect(TriggerSetEdit edit) {
  const int top = kEditTops[static_cast<int>(edit)] + 1;
  return {kEditLeft, top, kEditLeft + kEditWidth, top + kEditHeight + 1};
}

// Example at s = 2, Lower: {620, 237, 676, 266}.
RECT TriggerSetEditRect(TriggerSetEdit edit, double s) {
  const int x = TruncToInt(kEditLeft * s);
  const int y = TruncToInt(kEditTops[static_cast<int>(edit)] * s) + 1;
  return {x, y, x + TruncToInt(kEditWidth * s), y + TruncToInt(kEditHeight * s) + 1};
}

// Rows grow with the travel value through integer division. For example, with a column 100 high,
// 40 tenths, upper 8 and lower 30, the bar runs from top + 20 to top + 75.
RECT TriggerSetBarRect(const KeyTrigger& t) {
  const RECT& column = TRIGGER_SET_BAR_COLUMN;
  const int height = column.bottom - column.top;
  const int u = height * t.nUpper / TRIGGER_SET_BAR_TENTHS;
  const int l = height * t.nLower / TRIGGER_SET_BAR_TENTHS;
  return {column.left, column.top + u, column.right, column.top + l};
}
