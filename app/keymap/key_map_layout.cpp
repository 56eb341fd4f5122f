/*
 * Builds the key-settings screen's item table from constant tables: shared buttons and labels,
 * then pages 1 to 7, each as buttons, list rows, labels, function buttons or mouse buttons. Filler
 * writes these records one after another into a caller's SkinItem array, and FillKeyMapItems fixes
 * their order by the order of its calls. Each record also gets an accessible role, a set number
 * and an optional naming label. Static asserts tie the table sizes to KEYMAP_RECORDS_WIRELESS and
 * KEYMAP_RECORDS_WIRED, so a row added to any table must be matched there. KeyMapBarRect scales a
 * scroll bar's design place to client pixels.
 */
#include "app/keymap/key_map_layout.h"

#include <algorithm>
#include <iterator>

#include "app/core/language.h"
#include "platform/skin.h"

namespace {

// Label options.
constexpr unsigned LEFT = 1;            // left-aligned text (centred otherwise)
constexpr unsigned HIDDEN = 2;          // not drawn until a recording shows it
constexpr unsigned GREEN = 4;           // green text
constexpr unsigned GREEN_SELECTED = 8;  // green text when selected

// What a record is to the keyboard and assistive technology, as its table
// entry says: a push button unless told otherwise. A set is one Tab stop
// whose members the arrows move among (a row of page tabs, a group of radio
// buttons, a list's rows); a switch drawn without a caption is named by the
// label beside it.
using Role = platform::AccessibleRole;
// Set numbers count up from 0: SET_NONE 0, SET_PAGE_TABS 1, SET_SINGLE_OR_COMBO 2, SET_PLAY_MODE
// 3, SET_DELAY_MODE 4, SET_LIST_FIRST 5. The lists then take two numbers per page.
enum KeyMapSet : int {
  SET_NONE,
  SET_PAGE_TABS,
  SET_SINGLE_OR_COMBO,
  SET_PLAY_MODE,
  SET_DELAY_MODE,
  SET_LIST_FIRST,  // one a list, in KEYMAP_PAGE_ROWS' order
  // KEYMAP_PAGE_ROWS has three entries, so this is 5 + 2 * 3 = 11. Lists use 5..10, and the
  // catalogue pages 4 to 7 take 11..14.
  SET_CATALOGUE_FIRST = SET_LIST_FIRST + 2 * static_cast<int>(std::size(KEYMAP_PAGE_ROWS)),  // pages 4 to 7
};
// The default record is a push button in no set and named by no label; a namedBy of 0 means no
// label names it.
struct RoleRec {
  Role role = Role::PushButton;
  int set = SET_NONE;
  int namedBy = 0;  // the label's id
};
// All seven page tabs share this one set, so together they are a single Tab stop.
constexpr RoleRec kPageTab{Role::PageTab, SET_PAGE_TABS};
// A radio button in `set`, optionally named by a label id. For example, page 2's KM_PLAY_TIMES is
// named by label 261.
constexpr RoleRec Switch(int set, int namedBy = 0) { return {Role::RadioButton, set, namedBy}; }
// Every row of one list carries the same set number, so the list is one Tab stop whose rows the
// arrows walk.
constexpr RoleRec ListRows(int set) { return {Role::ListItem, set}; }

// `selected` is copied to m_bSelected as 1 or 0. Page 1's Single switch is the only record here
// that starts selected.
struct ButtonRec {
  int id;
  RECT rect;
  bool selected = false;
  RoleRec is{};
};

// `options` is a bit set of LEFT, HIDDEN, GREEN and GREEN_SELECTED, and the three texts become the
// caption in each language.
struct LabelRec {
  int id;
  RECT rect;
  int font;
  unsigned options;
  const char16_t* korean;
  const char16_t* chinese;
  const char16_t* english;
};

// A run's rows, each `step` pixels below the one before.
struct RowRun {
  // A run of consecutive ids. Rows are made for first..last, one SkinItem per id.
  KeyMapRowRun ids;
  // Rectangle of the run's first row. Row k is this rectangle shifted down by step * k.
  RECT first;
  int step;
  int font;
  bool left;
  RoleRec is;
};

// `code` is stored in m_nValue and the three texts go to the tooltip map. Records with `wireless`
// set are left out for device types without wireless items.
struct FunctionRec {
  int id;
  RECT rect;
  int code;
  bool wireless;
  const char16_t* korean;
  const char16_t* chinese;
  const char16_t* english;
};

// Unlike FunctionRec, the texts become the caption of a separate label laid over the button, not a
// tooltip.
struct MouseRec {
  int id;
  RECT rect;
  int code;
  const char16_t* korean;
  const char16_t* chinese;
  const char16_t* english;
};

// The id of the label that lies over each mouse button.
constexpr int MOUSE_LABEL_OFFSET = 50;
// The label's top is moved down this many pixels while its other edges match the button. For
// example, button 502 at {56, 145, 144, 171} gets label 552 at {56, 150, 144, 171}.
constexpr int MOUSE_LABEL_DROP = 5;

// ---- every page ----

constexpr ButtonRec kSharedButtons[] = {
    {KM_DEFAULT, {38, 357, 128, 385}},
    {KM_CLEAR, {140, 357, 230, 385}},
    {KM_OK, {371, 357, 461, 385}},
    {KM_CANCEL, {472, 357, 562, 385}},
    {90, {18, 60, 106, 100}, false, kPageTab},
    {91, {107, 60, 184, 100}, false, kPageTab},
    {92, {185, 60, 262, 100}, false, kPageTab},
    {93, {263, 60, 340, 100}, false, kPageTab},
    {94, {341, 60, 418, 100}, false, kPageTab},
    {95, {419, 60, 495, 100}, false, kPageTab},
    {96, {496, 60, 573, 100}, false, kPageTab},
    {KM_CLOSE, {578, 7, 596, 25}},
};

// Most of these labels share the left, right and bottom edges of the button beneath them and start
// 7 to 10 pixels lower. For example, label 37 at top 364 lies over KM_DEFAULT at top 357.
constexpr LabelRec kSharedLabels[] = {
    {KM_TITLE, {1, 14, 573, 35}, 17, 0, u"키 기능설정", u"按键设置面板", u"Key Settings"},
    {37, {38, 364, 128, 385}, 13, 0, u"복구 설정", u"恢复默认", u"Default"},
    {41, {140, 364, 230, 385}, 13, 0, u"초기화", u"清空配置", u"Clear"},
    {38, {371, 364, 461, 385}, 13, 0, u"확인", u"确定", u"OK"},
    {39, {472, 364, 562, 385}, 13, 0, u"취소", u"取消", u"Cancel"},
    {30, {18, 70, 106, 100}, 13, 0, u"단일/조합키", u"单/组合键", u"Single/Com"},
    {31, {107, 70, 184, 100}, 13, 0, u"매크로", u"宏定义", u"Macro"},
    {32, {185, 70, 262, 100}, 13, 0, u"애뮬레이터", u"模拟击键", u"Emulate"},
    {33, {263, 70, 340, 100}, 13, 0, u"멀티미디어", u"多媒体", u"Multimedia"},
    {34, {341, 70, 418, 100}, 13, 0, u"마우스", u"鼠标", u"Mouse"},
    {35, {419, 70, 495, 100}, 13, 0, u"기타", u"操控键", u"Function"},
    {36, {496, 70, 575, 100}, 13, 0, u"전원", u"电源键", u"Power"},
};

// ---- page 1: single key or combination ----

constexpr ButtonRec kPage1Buttons[] = {
    {KM_SINGLE, {55, 117, 110, 137}, true, Switch(SET_SINGLE_OR_COMBO)},
    {KM_COMBO, {217, 117, 285, 137}, false, Switch(SET_SINGLE_OR_COMBO)},
    {KM_RECORD_SINGLE, {64, 230, 171, 259}},  {KM_NEW_COMBO, {226, 276, 294, 302}},
    {KM_DELETE_COMBO, {302, 276, 368, 302}},  {KM_RECORD_COMBO, {392, 276, 459, 302}},
    {KM_VIRTUAL_SINGLE, {64, 265, 171, 292}}, {KM_VIRTUAL_COMBO, {467, 276, 534, 302}},
};

// The library run gives six rows, ids 121..126, 16 pixels apart. Id 123 (k = 2), for instance,
// lies at top 175 + 32 = 207 and bottom 222. The content run gives three rows, ids 141..143,
// centred.
constexpr RowRun kPage1Rows[] = {
    {KEYMAP_PAGE_ROWS[0].library, {229, 175, 357, 190}, 16, 11, true, ListRows(SET_LIST_FIRST)},
    {KEYMAP_PAGE_ROWS[0].content, {394, 178, 531, 193}, 16, 11, false, ListRows(SET_LIST_FIRST + 1)},
};

// Each start-recording label and its stop label share one rectangle. The stop label starts hidden
// and green in both states, and the switch labels turn green only when selected.
constexpr LabelRec kPage1Labels[] = {
    {KM_SINGLE_LABEL, {80, 119, 137, 137}, 13, LEFT | GREEN_SELECTED, u"단일 매크로", u"单键", u"Single"},
    {KM_COMBO_LABEL, {245, 119, 295, 137}, 13, LEFT | GREEN_SELECTED, u"키 조합", u"组合键", u"Combo"},
    {153, {60, 160, 180, 185}, 13, 0, u"단일 입력키", u"请输入一个单键：", u"Press a key:"},
    {154, {64, 237, 171, 259}, 13, 0, u"기록 시작", u"开始录制", u"Record"},
    {KM_STOP_REC_SINGLE, {64, 237, 171, 259}, 13, HIDDEN | GREEN, u"기록 중지", u"停止录制", u"Stop Rec"},
    {156, {226, 281, 294, 302}, 13, 0, u"새로만들기", u"新建", u"New"},
    {157, {302, 281, 368, 302}, 13, 0, u"삭제", u"删除", u"Delete"},
    {KM_SINGLE_KEY_LABEL, {64, 186, 171, 206}, 13, 0, u" ", u" ", u" "},
    {159, {382, 283, 459, 302}, 11, 0, u"기록 시작", u"开始录制", u"Record"},
    {KM_STOP_REC_COMBO, {382, 283, 459, 302}, 11, HIDDEN | GREEN, u"기록 중지", u"停止录制", u"Stop Rec"},
    {161, {228, 160, 355, 185}, 13, LEFT, u"목록", u"组合键列表", u"Combo List"},
    {162, {396, 160, 540, 185}, 13, LEFT, u"입력 목록", u"录制框", u"Record List"},
    {163, {64, 270, 171, 292}, 13, 0, u"가상키보드 입력", u"虚拟键盘输入", u"Virtual Key Input"},
    {164, {467, 281, 534, 302}, 11, 0, u"가상 입력", u"虚拟输入", u"Virtual Input"},
};

// ---- page 2: macro ----

constexpr ButtonRec kPage2Buttons[] = {
    {KM_PLAY_TIMES, {421, 151, 436, 166}, false, Switch(SET_PLAY_MODE, 261)},
    {KM_AUTO_DELAY, {421, 209, 436, 224}, false, Switch(SET_DELAY_MODE, 262)},
    {KM_NEW_MACRO, {57, 252, 125, 278}},
    {KM_DELETE_MACRO, {132, 252, 200, 278}},
    {KM_RECORD_MACRO, {273, 252, 341, 278}},
    {KM_PLAY_WHILE_PRESSED, {421, 171, 436, 186}, false, Switch(SET_PLAY_MODE, 272)},
    {KM_PLAY_TOGGLE, {421, 191, 436, 206}, false, Switch(SET_PLAY_MODE, 273)},
    {KM_RECORDED_DELAY, {421, 228, 436, 243}, false, Switch(SET_DELAY_MODE, 274)},
};

// Page 2's two lists each give nine rows, 14 pixels apart and left-aligned. Macros use ids
// 221..229 and events use 241..249.
constexpr RowRun kPage2Rows[] = {
    {KEYMAP_PAGE_ROWS[1].library, {60, 116, 187, 129}, 14, 11, true, ListRows(SET_LIST_FIRST + 2)},
    {KEYMAP_PAGE_ROWS[1].content, {272, 116, 399, 129}, 14, 11, true, ListRows(SET_LIST_FIRST + 3)},
};

// Labels 261, 262, 272, 273 and 274 are the ones that name page 2's radio buttons through their
// namedBy fields.
constexpr LabelRec kPage2Labels[] = {
    {261, {438, 150, 506, 166}, 13, LEFT, u"반복횟수", u"次数播放", u"Times Play"},
    {262, {438, 210, 506, 228}, 13, LEFT, u"딜레이 설정", u"自动延时", u"Auto delay"},
    {265, {57, 257, 125, 278}, 13, 0, u"새로만들기", u"新建", u"New"},
    {266, {132, 257, 200, 278}, 13, 0, u"삭제", u"删除", u"Remove"},
    {267, {263, 257, 341, 278}, 11, 0, u"기록 시작", u"开始录制", u"Record"},
    {KM_STOP_REC_MACRO, {263, 257, 341, 278}, 11, HIDDEN | GREEN, u"기록 중지", u"停止录制", u"Stop Rec"},
    {269, {220, 294, 615, 350}, 13, LEFT,
     u"마우스 액션 삽입:매크로 내용 목록을 우 클릭하여 마우스액션을 선택변경.\n"
     u"지연시간 변경:목록 중 지연시간을 더블 클릭하여 조정.",
     u"温馨提示：录制框中单击鼠标右键可插入鼠标功能\n录制框中选中延时参数并双击鼠标左键可对其编辑",
     u"Tip:Right of mouse click to insert mouse actions in\nrecord list. Select delay parameter and double click\n"
     u"left of mouse to edit in record list."},
    {270, {61, 100, 198, 114}, 13, LEFT, u"매크로 목록", u"宏列表", u"Macro List"},
    {271, {273, 100, 415, 114}, 13, LEFT, u"입력 목록", u"录制框", u"Record List"},
    {272, {438, 169, 601, 185}, 13, LEFT, u"키를 땔 때까지 반복", u"按下播放，释放停止", u"Press play, release stop"},
    {273, {438, 190, 570, 206}, 13, LEFT, u"키를 다시 누를 때까지 반복", u"按键开/关播放", u"Press to play/stop"},
    {274, {438, 228, 541, 247}, 13, LEFT, u"실제 딜레이", u"记录延时", u"Record delay"},
    {275, {543, 150, 603, 166}, 13, LEFT, u"회", u"次", u"times"},
    {262, {543, 210, 601, 228}, 13, LEFT, u"ms", u"毫秒", u"ms"},
};

// ---- page 3: emulation ----

constexpr ButtonRec kPage3Buttons[] = {
    {KM_EMU_NO_ACTION, {383, 110, 467, 140}}, {KM_RECORD_EMU, {272, 298, 340, 325}},
    {KM_NEW_EMU, {57, 298, 125, 325}},        {KM_DELETE_EMU, {132, 298, 200, 325}},
};

// Like page 2, but 35 pixels lower: emulations use ids 321..329 and their keys use 341..349.
constexpr RowRun kPage3Rows[] = {
    {KEYMAP_PAGE_ROWS[2].library, {59, 151, 187, 164}, 14, 11, true, ListRows(SET_LIST_FIRST + 4)},
    {KEYMAP_PAGE_ROWS[2].content, {273, 151, 400, 164}, 14, 11, true, ListRows(SET_LIST_FIRST + 5)},
};

constexpr LabelRec kPage3Labels[] = {
    {351, {447, 150, 507, 166}, 13, 0, u"지연", u"延时", u"Delay"},
    {352, {262, 303, 340, 325}, 11, 0, u"기록 시작", u"开始录制", u"Record"},
    {KM_STOP_REC_EMU, {262, 303, 340, 325}, 11, HIDDEN | GREEN, u"기록 중지", u"停止录制", u"Stop Rec"},
    {351, {536, 150, 581, 163}, 13, 0, u"ms", u"毫秒", u"ms"},
    {355, {57, 303, 125, 325}, 13, 0, u"새로만들기", u"新建", u"New"},
    {356, {132, 303, 200, 325}, 13, 0, u"삭제", u"删除", u"Remove"},
    {357, {63, 135, 204, 149}, 13, LEFT, u"시뮬레이션", u"模拟击键列表", u"Emu List"},
    {358, {273, 135, 415, 149}, 13, LEFT, u"입력 목록", u"录制框", u"Record List"},
};

// ---- page 4: multimedia functions ----

constexpr FunctionRec kPage4Functions[] = {
    {401, {51, 138, 144, 168}, 115, false, u"플레이어", u"播放器", u"Media Select"},
    {402, {153, 138, 246, 168}, 111, false, u"재생/멈춤", u"播放/暂停", u"Play/Pause"},
    {403, {254, 138, 347, 168}, 110, false, u"정지", u"停止", u"Stop"},
    {404, {357, 138, 449, 168}, 108, false, u"다음 곡", u"下一首", u"Next Track"},
    {405, {458, 138, 550, 168}, 109, false, u"이전 곡", u"上一首", u"Previous Track"},
    {406, {51, 180, 144, 208}, 114, false, u"음량감소", u"音量减小", u"Volume Down"},
    {407, {153, 180, 246, 208}, 113, false, u"음량증가", u"音量加大", u"Volume Up"},
    {408, {254, 180, 347, 208}, 112, false, u"음소거", u"静音", u"Mute"},
    {409, {51, 253, 144, 282}, 121, false, u"뒤로", u"后退", u"WWW Back"},
    {410, {153, 253, 246, 282}, 122, false, u"앞으로", u"前进", u"WWW Forward"},
    {411, {254, 253, 348, 282}, 123, false, u"정지", u"停止", u"WWW Stop"},
    {412, {357, 253, 449, 282}, 124, false, u"새로고침", u"刷新", u"WWW Refresh"},
    {413, {458, 253, 550, 282}, 125, false, u"즐겨찾기", u"收藏夹", u"WWW Favorites"},
    {414, {51, 295, 144, 324}, 119, false, u"검색", u"搜索", u"WWW Search"},
    {415, {153, 295, 246, 324}, 116, false, u"메일", u"邮件", u"E-mail"},
    {416, {254, 295, 348, 324}, 120, false, u"홈", u"主页", u"WWW Home"},
    {417, {357, 295, 449, 324}, 118, false, u"내컴퓨터", u"资源管理器", u"My Computer"},
    {418, {458, 295, 550, 324}, 117, false, u"계산기", u"计算器", u"Calculator"},
};

// A catalogue page's functions: one of them is picked.
constexpr RoleRec kPage4Role{Switch(SET_CATALOGUE_FIRST)};

// These two headings are plain labels with no role of their own. The functions under them carry
// kPage4Role.
constexpr LabelRec kPage4Labels[] = {
    {451, {46, 117, 157, 150}, 13, LEFT, u"멀티미디어 기능", u"多媒体功能", u"Media Function"},
    {452, {46, 232, 167, 255}, 13, LEFT, u"브라우저 기능", u"浏览器功能", u"Browser Function"},
};

// ---- page 5: mouse functions (a label over each button, no tooltips) ----

constexpr MouseRec kPage5Mouse[] = {
    {502, {56, 145, 144, 171}, 126, u"좌로이동", u"左移", u"Move Left"},
    {503, {56, 176, 144, 202}, 127, u"우로이동", u"右移", u"Move Right"},
    {504, {56, 207, 144, 233}, 128, u"위로이동", u"上移", u"Move Up"},
    {505, {56, 238, 144, 264}, 129, u"아래로이동", u"下移", u"Move Down"},
    {506, {56, 269, 144, 295}, 130, u"좌클릭", u"左键", u"Left Click"},
    {507, {159, 145, 246, 171}, 131, u"우클릭", u"右键", u"Right Click"},
    {508, {159, 176, 246, 202}, 132, u"휠클릭", u"中键", u"Middle Click"},
    {509, {159, 207, 246, 233}, 133, u"휠올림", u"滚轮前翻", u"Wheel Up"},
    {510, {159, 238, 246, 264}, 134, u"휠내림", u"滚轮后翻", u"Wheel Down"},
    {511, {159, 269, 246, 295}, 199, u"더블클릭(L)", u"左键双击", u"DoubleClick(L)"},
    {512, {259, 145, 346, 171}, 158, u"간격 이동", u"点动像素", u"Point Move"},
    {513, {259, 176, 346, 202}, 157, u"계속 이동", u"连动像素", u"ContinueMove"},
    {514, {259, 207, 346, 233}, 173, u"가속 이동", u"加速连动", u"Acc Move"},
    {515, {259, 238, 346, 264}, 198, u"커서 가속 키", u"光标加速键", u"Cursor AccKey"},
};

// Each catalogue page gets its own set: page 5 is 12, page 6 is 13 and page 7 is 14.
constexpr RoleRec kPage5Role{Switch(SET_CATALOGUE_FIRST + 1)};

// ---- page 6: keyboard functions ----

constexpr FunctionRec kPage6Functions[] = {
    {601, {145, 119, 212, 148}, 155, false, u"Win / Mac 전환", u"Win/Mac系统切换", u"Win/Mac System Exchange"},
    {602, {227, 119, 294, 148}, 159, false, u"사용자지정", u"可编程键盘", u"Programmable Keyboard"},
    {603, {309, 119, 376, 148}, 152, false, u"Caps / Ctrl 전환", u"Caps/Ctrl切换", u"Caps/Ctrl Exchange"},
    {604, {391, 119, 458, 148}, 149, false, u"입력지점 조정", u"按键触发行程切换", u"Adjust Trigger Point"},
    {611, {105, 157, 172, 188}, 153, false, u"윈도우키 잠금", u"锁Win", u"Win Lock"},
    {612, {187, 157, 254, 188}, 150, false, u"전체키 잠금", u"锁键盘", u"Keyboard Lock"},
    {613, {269, 157, 336, 188}, 207, false, u"Mac fn, Mac전용 F1~F12 조합키 사용 가능",
     u"Mac fn,Mac系统专用fn,可实现F1-F12组合功能", u"Mac fn,it can be realized the combination function for F1-F12"},
    {614, {349, 157, 418, 188}, 156, false, u"Fn 키", u"Fn键,按键的2个层须同时设置",
     u"FN key,Key's 2 level must be set to FN"},
    {615, {431, 157, 500, 188}, 154, false, u"USB 폴링레이트", u"USB上传回报率", u"USB report rate"},
    {621, {105, 208, 172, 239}, 168, true, u"블루투스 장치 1", u"蓝牙设备1", u"Bluetooth device1"},
    {622, {187, 208, 254, 239}, 169, true, u"블루투스 장치 2", u"蓝牙设备2", u"Bluetooth device2"},
    {623, {269, 208, 336, 239}, 170, true, u"블루투스 장치 3", u"蓝牙设备3", u"Bluetooth device3"},
    {624, {351, 208, 418, 239}, 180, true, u"블루투스 장치 4", u"蓝牙设备4", u"Bluetooth device4"},
    {625, {433, 208, 500, 239}, 181, true, u"블루투스 장치 5", u"蓝牙设备5", u"Bluetooth device5"},
    {646, {145, 247, 212, 275}, 182, true, u"Pellin Receiver", u"Pellin接收器", u"Pellin Receiver"},
    {627, {227, 247, 294, 275}, 167, true, u"무선/유선 전환", u"有线/无线切换", u"Wire/Wireless Exchange"},
    {628, {309, 247, 376, 275}, 176, true, u"배터리 용량 확인", u"电池电量查询", u"Inquiry the power of battery"},
    {629, {391, 247, 458, 275}, 178, true, u"키보드 셧다운 시간 설정", u"键盘关机时间设置",
     u"Shutdown time settings for keyboard"},
    {630, {227, 295, 294, 323}, 145, false, u"LED 밝기 증가", u"亮度+", u"Lighteness+"},
    {631, {309, 295, 376, 323}, 144, false, u"LED 밝기 감소", u"亮度-", u"Lighteness-"},
};

constexpr RoleRec kPage6Role{Switch(SET_CATALOGUE_FIRST + 2)};

// ---- page 7: power functions ----

constexpr FunctionRec kPage7Functions[] = {
    {701, {118, 153, 231, 293}, 75, false, u"기상 모드", u"唤醒", u"WakeUp"},
    {702, {244, 153, 356, 293}, 76, false, u"수면 모드", u"睡眠", u"Sleep"},
    {703, {370, 153, 482, 293}, 77, false, u"전원", u"电源", u"Power"},
};
constexpr RoleRec kPage7Role{Switch(SET_CATALOGUE_FIRST + 3)};

// Sums each run's Count(), for example 6 + 3 = 9 rows for page 1. It is used only in kAllRecords
// at compile time.
constexpr int RowCount(const RowRun* runs, std::size_t n) {
  int total = 0;
  for (std::size_t i = 0; i < n; ++i) total += runs[i].ids.Count();
  return total;
}
// Counts page 6's wireless entries, which are the records that FillKeyMapItems drops for wired
// device types.
constexpr int WirelessCount() {
  int n = 0;
  for (const FunctionRec& f : kPage6Functions) n += f.wireless ? 1 : 0;
  return n;
}
// Mouse records count twice because each makes a button and a label. The tables give 152 records
// and the rows give 9 + 18 + 18 = 45, so 197 in all.
constexpr int kAllRecords =
    static_cast<int>(std::size(kSharedButtons) + std::size(kSharedLabels) + std::size(kPage1Buttons) +
                     std::size(kPage1Labels) + std::size(kPage2Buttons) + std::size(kPage2Labels) +
                     std::size(kPage3Buttons) + std::size(kPage3Labels) + std::size(kPage4Functions) +
                     std::size(kPage4Labels) + 2 * std::size(kPage5Mouse) + std::size(kPage6Functions) +
                     std::size(kPage7Functions)) +
    RowCount(kPage1Rows, std::size(kPage1Rows)) + RowCount(kPage2Rows, std::size(kPage2Rows)) +
    RowCount(kPage3Rows, std::size(kPage3Rows));
// Any table edit that changes the record count must be matched in the header's constants, or
// compilation stops here.
static_assert(kAllRecords == KEYMAP_RECORDS_WIRELESS);
// Page 6 has nine wireless entries, so the wired fill writes 196 - 9 = 187 records.
static_assert(kAllRecords - WirelessCount() == KEYMAP_RECORDS_WIRED);
// This check together with FillKeyMapItems' `count` test keeps Filler within the caller's array.
static_assert(KEYMAP_RECORDS_WIRELESS <= KEYMAP_ITEM_COUNT);

// Overwrites or adds the three language entries and leaves any other keys in the map untouched.
void SetTexts(std::map<std::string, std::u16string>& map, const char16_t* korean, const char16_t* chinese,
              const char16_t* english) {
  map[LANG_KOREAN] = korean;
  map[LANG_CHINESE] = chinese;
  map[LANG_ENGLISH] = english;
}

// Appends records in table order.
class Filler {
 public:
  // The array is not owned. Filler only writes into it from index 0 onward.
  explicit Filler(SkinItem* items) : items_(items) {}
  // This equals the number of records written so far, which FillKeyMapItems returns.
  int filled() const { return next_; }

  // Hands out the next slot with no bounds check of its own. The caller's size check and the
  // static asserts are what limit it.
  SkinItem& Next() { return items_[next_++]; }

  // Only id, rect, selection and role are set. Every other field keeps whatever value the item
  // already had.
  void Buttons(const ButtonRec* recs, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      SkinItem& item = Next();
      item.m_nId = recs[i].id;
      item.m_rect = recs[i].rect;
      item.m_bSelected = recs[i].selected ? 1 : 0;
      Is(item, recs[i].is);
    }
  }
  void Labels(const LabelRec* recs, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const LabelRec& r = recs[i];
      Label(r.id, r.rect, r.font, r.options, r.korean, r.chinese, r.english);
    }
  }
  // Centred unless LEFT is set. GREEN colours both the normal and selected text, while
  // GREEN_SELECTED changes only the selected colour. A label with both GREEN and GREEN_SELECTED
  // ends with green in both states.
  void Label(int id, const RECT& rect, int font, unsigned options, const char16_t* korean, const char16_t* chinese,
             const char16_t* english) {
    SkinItem& item = Next();
    item.m_nId = id;
    item.m_rect = rect;
    item.m_bLabel = 1;
    item.m_nFontSize = font;
    item.m_nFormat = static_cast<int>((options & LEFT) ? DT_LEFT : DT_CENTER);
    item.m_bVisible = (options & HIDDEN) ? 0 : 1;
    if (options & GREEN) item.m_crText = item.m_crTextSelected = KEYMAP_GREEN;
    if (options & GREEN_SELECTED) item.m_crTextSelected = KEYMAP_GREEN;
    SetTexts(item.m_mapCaption, korean, chinese, english);
  }
  // Row ids are run.ids.first + k, so the run's ids must be consecutive for the rectangles and ids
  // to line up.
  void Rows(const RowRun* runs, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const RowRun& run = runs[i];
      for (int k = 0; k < run.ids.Count(); ++k) {
        SkinItem& item = Next();
        item.m_nId = run.ids.first + k;
        item.m_rect = {run.first.left, run.first.top + run.step * k, run.first.right, run.first.bottom + run.step * k};
        item.m_bListRow = 1;
        Is(item, run.is);
        item.m_nFontSize = run.font;
        item.m_nFormat = static_cast<int>(run.left ? DT_LEFT : DT_CENTER);
        // Filled by every paint of the page; empty until then.
        SetTexts(item.m_mapCaption, u"", u"", u"");
      }
    }
  }
  // Pages 4 and 7 pass true, and none of their entries is marked wireless, so the flag only
  // matters for page 6.
  void Functions(const FunctionRec* recs, std::size_t n, const RoleRec& is, bool wireless) {
    for (std::size_t i = 0; i < n; ++i) {
      const FunctionRec& r = recs[i];
      if (r.wireless && !wireless) continue;
      SkinItem& item = Next();
      item.m_nId = r.id;
      item.m_rect = r.rect;
      item.m_nValue = r.code;
      Is(item, is);
      SetTexts(item.m_mapTip, r.korean, r.chinese, r.english);
    }
  }
  // Uses two passes so that all buttons come before all labels in the table. Each label takes id +
  // 50, font 13 and centred text.
  void Mouse(const MouseRec* recs, std::size_t n, const RoleRec& is) {
    for (std::size_t i = 0; i < n; ++i) {
      SkinItem& item = Next();
      item.m_nId = recs[i].id;
      item.m_rect = recs[i].rect;
      item.m_nValue = recs[i].code;
      Is(item, is);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const MouseRec& r = recs[i];
      const RECT rect{r.rect.left, r.rect.top + MOUSE_LABEL_DROP, r.rect.right, r.rect.bottom};
      Label(r.id + MOUSE_LABEL_OFFSET, rect, 13, 0, r.korean, r.chinese, r.english);
    }
  }

 private:
  // The set and role go through SetSkinRole, and namedBy is copied as is, with 0 meaning no naming
  // label.
  static void Is(SkinItem& item, const RoleRec& is) {
    SetSkinRole(item, is.role, is.set);
    item.m_nNamedBy = is.namedBy;
  }

  SkinItem* items_;
  int next_ = 0;
};

// The lists of pages 1 to 3 with names of ours, read as lists holding
// their rows: each page's library, then its content.
constexpr SkinNamedSet kNamedSets[] = {
    {SET_LIST_FIRST, {u"키 조합 목록", u"组合键列表", u"Combinations"}},
    {SET_LIST_FIRST + 1, {u"조합 키", u"组合中的按键", u"Keys of the combination"}},
    {SET_LIST_FIRST + 2, {u"매크로 목록", u"宏列表", u"Macros"}},
    {SET_LIST_FIRST + 3, {u"매크로 이벤트", u"宏事件", u"Macro events"}},
    {SET_LIST_FIRST + 4, {u"애뮬레이터 목록", u"模拟击键列表", u"Emulations"}},
    {SET_LIST_FIRST + 5, {u"애뮬레이터 키", u"模拟击键的按键", u"Emulation keys"}},
};

}  // namespace

// The span views a namespace-level constant array, so it stays valid for the life of the program.
std::span<const SkinNamedSet> KeyMapNamedSets() { return kNamedSets; }

// Returns true only for the ten listed type numbers, using a linear search. Any other value,
// including negatives, gives false.
bool KeyMapHasWirelessItems(int deviceType) {
  constexpr int kTypes[] = {1, 2, 11, 12, 21, 22, 31, 32, 41, 42};
  return std::find(std::begin(kTypes), std::end(kTypes), deviceType) != std::end(kTypes);
}

// Returns 0 and writes nothing when items is null or count is below 219. Otherwise it returns 196
// for wireless device types or 187 for others, and records past that index keep their earlier
// values. Reordering these calls reorders the table.
int FillKeyMapItems(SkinItem* items, int count, int deviceType) {
  if (!items || count < KEYMAP_ITEM_COUNT) return 0;
  Filler f(items);
  f.Buttons(kSharedButtons, std::size(kSharedButtons));
  f.Labels(kSharedLabels, std::size(kSharedLabels));
  f.Buttons(kPage1Buttons, std::size(kPage1Buttons));
  f.Rows(kPage1Rows, std::size(kPage1Rows));
  f.Labels(kPage1Labels, std::size(kPage1Labels));
  f.Buttons(kPage2Buttons, std::size(kPage2Buttons));
  f.Rows(kPage2Rows, std::size(kPage2Rows));
  f.Labels(kPage2Labels, std::size(kPage2Labels));
  f.Buttons(kPage3Buttons, std::size(kPage3Buttons));
  f.Rows(kPage3Rows, std::size(kPage3Rows));
  f.Labels(kPage3Labels, std::size(kPage3Labels));
  f.Functions(kPage4Functions, std::size(kPage4Functions), kPage4Role, true);
  f.Labels(kPage4Labels, std::size(kPage4Labels));
  f.Mouse(kPage5Mouse, std::size(kPage5Mouse), kPage5Role);
  f.Functions(kPage6Functions, std::size(kPage6Functions), kPage6Role, KeyMapHasWirelessItems(deviceType));
  f.Functions(kPage7Functions, std::size(kPage7Functions), kPage7Role, true);
  return f.filled();
}

// Truncates each scaled value separately and adds 1 to the top and height. For example, {358, 175,
// 90} at s = 1.5 gives x 537, y 1 + 262 = 263, width 18 and height 1 + 135 = 136, so the rectangle
// is {537, 263, 555, 399}.
RECT KeyMapBarRect(const KeyMapBarPlace& place, double s) {
  const int x = platform::TruncToInt(place.x * s);
  const int y = 1 + platform::TruncToInt(place.y * s);
  const int w = platform::TruncToInt(KEYMAP_BAR_WIDTH * s);
  const int h = 1 + platform::TruncToInt(place.height * s);
  return {x, y, x + w, y + h};
}
