/*
 * Editing helpers for the key-settings lists: naming new combination, macro and emulation entries,
 * reading and typing delay rows, and changing a macro's content. A macro is held in one of two
 * forms. With automatic interval its items are events only; in the recorded form events alternate
 * with delay items, whose text starts with '<'. The insert, delete and convert helpers keep that
 * alternation. Each helper that changes a macro then cuts it to the limit of its form and returns
 * the net change in item count. The right-click menu that MacroMenu builds issues the commands
 * that ApplyMacroCommand carries out.
 */
#include "app/keymap/list_editing.h"

#include <utility>

#include "app/core/app_data.h"
#include "app/core/decimal.h"
#include "app/core/key_tables.h"
#include "app/core/language.h"

namespace {

// What New proposes, before its number.
constexpr LanguageTexts kComboName{u"키 조합", u"组合键", u"New Combo "};
// Only the English stems end in a space, so Korean and Chinese names run straight into the number,
// for example "매크로1".
constexpr LanguageTexts kMacroName{u"매크로", u"宏定义", u"New Macro "};
constexpr LanguageTexts kEmuName{u"애뮬레이터", u"模拟击键", u"New Emu "};

// This is the delay placed beside an event inserted in the recorded form. It starts with '<', so
// IsDelayRow treats it as a delay row.
constexpr char16_t kZeroDelay[] = u"<0 ms>";

// A mouse action of the menu: the command, the device code it inserts and
// how many events (a click is a press and a release).
struct MouseAction {
  // This is the menu command id that MouseActionOf looks for.
  UINT command;
  int hwCode;
  // The three clicks insert their button's event twice; every other action inserts it once.
  int events;
};
constexpr MouseAction kMouseActions[] = {
    {ID_MACRO_LEFT_PRESS, 130, 1},   {ID_MACRO_LEFT_RELEASE, 130, 1},   {ID_MACRO_LEFT_CLICK, 130, 2},
    {ID_MACRO_RIGHT_PRESS, 131, 1},  {ID_MACRO_RIGHT_RELEASE, 131, 1},  {ID_MACRO_RIGHT_CLICK, 131, 2},
    {ID_MACRO_MIDDLE_PRESS, 132, 1}, {ID_MACRO_MIDDLE_RELEASE, 132, 1}, {ID_MACRO_MIDDLE_CLICK, 132, 2},
    {ID_MACRO_WHEEL_UP, 133, 1},     {ID_MACRO_WHEEL_DOWN, 134, 1},     {ID_MACRO_MOVE_LEFT, 126, 1},
    {ID_MACRO_MOVE_RIGHT, 127, 1},   {ID_MACRO_MOVE_UP, 128, 1},        {ID_MACRO_MOVE_DOWN, 129, 1},
};

// A linear search that returns null for ID_MACRO_DELETE and any other command not in the table.
const MouseAction* MouseActionOf(UINT command) {
  for (const MouseAction& action : kMouseActions) {
    if (action.command == command) return &action;
  }
  return nullptr;
}

// The menu, in its order: the four cursor moves, the four sub-menus, Delete.
struct MenuEntry {
  // No entry in kMoves uses the 0 value; the sub-menus are built from kButtonMenus and the wheel
  // texts instead.
  UINT command;  // 0: a sub-menu
  LanguageTexts text;
};
constexpr MenuEntry kMoves[] = {
    {ID_MACRO_MOVE_LEFT, {u"왼쪽 이동(점동)", u"鼠标光标左移(点动)", u"Cursor Move Left(Point)"}},
    {ID_MACRO_MOVE_RIGHT, {u"오른쪽 이동(점동)", u"鼠标光标右移(点动)", u"Cursor Move Right(Point)"}},
    {ID_MACRO_MOVE_UP, {u"위로 이동(점동)", u"鼠标光标上移(点动)", u"Cursor Move Up(Point)"}},
    {ID_MACRO_MOVE_DOWN, {u"아래로 이동(점동)", u"鼠标光标下移(点动)", u"Cursor Move Down(Point)"}},
};
constexpr LanguageTexts kPress{u"누름", u"按下", u"Press"};
constexpr LanguageTexts kRelease{u"해제", u"释放", u"Release"};
constexpr LanguageTexts kClick{u"클릭", u"点击", u"Click"};
// One sub-menu per mouse button, holding its Press, Release and Click commands in that order.
struct ButtonMenu {
  LanguageTexts title;
  UINT press, release, click;
};
constexpr ButtonMenu kButtonMenus[] = {
    {{u"좌클릭", u"鼠标左键", u"Left Click"}, ID_MACRO_LEFT_PRESS, ID_MACRO_LEFT_RELEASE, ID_MACRO_LEFT_CLICK},
    {{u"우클릭", u"鼠标右键", u"Right Click"}, ID_MACRO_RIGHT_PRESS, ID_MACRO_RIGHT_RELEASE, ID_MACRO_RIGHT_CLICK},
    {{u"휠클릭", u"鼠标中键", u"Middle Click"}, ID_MACRO_MIDDLE_PRESS, ID_MACRO_MIDDLE_RELEASE, ID_MACRO_MIDDLE_CLICK},
};
constexpr LanguageTexts kWheel{u"휠", u"滚轮", u"Wheel"};
constexpr LanguageTexts kWheelUp{u"휠올림", u"前翻", u"Up"};
constexpr LanguageTexts kWheelDown{u"휠내림", u"后翻", u"Down"};
constexpr LanguageTexts kDelete{u"삭제", u"删除", u"Delete"};

// Inserts one event before view row `row` so that events and delays keep
// alternating in the recorded form; the number of items inserted.
int InsertEvent(CItemList& macro, int row, const std::u16string& event) {
  if (macro.m_bIsAutoInterval) {
    macro.InsertItem(row, event);
    return 1;
  }
  if (IsDelayRow(macro.GetItemText(row))) {
    macro.InsertItem(row, event);
    macro.InsertItem(row, kZeroDelay);
  } else {
    macro.InsertItem(row, kZeroDelay);
    macro.InsertItem(row, event);
  }
  return 2;
}

// Deletes the row, and in the recorded form the item that moved into it.
int DeleteRow(CItemList& macro, int row) {
  // The result is negative: -1 in the automatic form, or typically -2 in the recorded form, where
  // the event or delay that slides into `row` goes as well.
  const int before = macro.GetCount();
  macro.DeleteItem(row);
  if (!macro.m_bIsAutoInterval) macro.DeleteItem(row);
  return macro.GetCount() - before;
}

// A new list with the macro's view size and play settings and these items.
void Rebuild(CItemList& macro, std::vector<std::u16string> items) {
  // Only the view size, cycles, delay, play mode and interval form are carried over. Every other
  // field takes a fresh CItemList's value, and each item gets an empty child with the same view
  // size.
  CItemList rebuilt;
  rebuilt.m_nSizeOfView = macro.m_nSizeOfView;
  rebuilt.m_nCycles = macro.m_nCycles;
  rebuilt.m_nDelay = macro.m_nDelay;
  rebuilt.m_nPlayMode = macro.m_nPlayMode;
  rebuilt.m_bIsAutoInterval = macro.m_bIsAutoInterval;
  rebuilt.m_items = std::move(items);
  rebuilt.m_children.resize(rebuilt.m_items.size());
  for (CItemList& child : rebuilt.m_children) child.m_nSizeOfView = macro.m_nSizeOfView;
  macro = std::move(rebuilt);
}

}  // namespace

// Numbers start at 1, and the first one whose name the library lacks is used. For example, a
// library holding "New Macro 1" and "New Macro 2" gives "New Macro 3".
std::u16string ProposedEntryName(const CItemList& library, EntryLibrary kind, const std::string& language) {
  const LanguageTexts& format = kind == EntryLibrary::Combo ? kComboName : kind == EntryLibrary::Macro ? kMacroName : kEmuName;
  const std::u16string stem = format.In(language);
  // At most count + 1 tries: each entry can hold one of the numbers.
  for (int n = 1;; ++n) {
    std::u16string name = stem + DecimalText(n);
    if (library.IndexOf(name) < 0) return name;
  }
}

// Stores the edited content as the child of the library entry under the cursor, so the cursor must
// still point at the entry being edited.
void WriteBackContent(CItemList& library, const CItemList& content) {
  library.SetChild(library.m_nCursorPos, content);
}

// An empty text is never a delay row.
bool IsDelayRow(const std::u16string& text) { return !text.empty() && text.front() == u'<'; }

std::optional<std::u16string> DelayEditText(const std::u16string& rowText) {
  if (!IsDelayRow(rowText)) return std::nullopt;
  const std::size_t close = rowText.find(u'>');
  // The first '>' must also be the last character; otherwise the text is not an editable delay.
  if (close == std::u16string::npos || close + 1 != rowText.size()) return std::nullopt;
  // "<50 ms>" without "<" and " ms>"; a shorter delay text gives nothing.
  if (rowText.size() < 5) return std::u16string();
  return rowText.substr(1, rowText.size() - 5);
}

// The typed number is clamped into 0..DELAY_ITEM_MAX_MS before the item text is made, so a value
// above the maximum becomes the maximum.
std::u16string DelayItemFromTyped(const std::u16string& typed) {
  const NumberBounds bounds{0, DELAY_ITEM_MAX_MS};
  return DelayItemText(bounds.Clamp(ReadDecimal(typed)));
}

int MacroLimit(const CItemList& macro) {
  return macro.m_bIsAutoInterval ? MACRO_AUTOMATIC_LIMIT : MACRO_RECORDED_LIMIT;
}

// Returns how many items were removed, which is 0 when the macro is already within its form's
// limit.
int CutToLimit(CItemList& macro) {
  int removed = 0;
  while (macro.GetCount() > MacroLimit(macro)) {
    macro.DeleteItem(macro.GetCount());  // beyond the end: the last item
    ++removed;
  }
  return removed;
}

// Keeps the items at even indices, which are the events, and drops the delays. For example, [A,
// <10 ms>, B, <20 ms>, C] becomes [A, B, C] and returns -2. A macro already in the automatic form
// is left alone and returns 0.
int ToAutomaticDelay(CItemList& macro) {
  const int before = macro.GetCount();
  if (!macro.m_bIsAutoInterval) {
    std::vector<std::u16string> events;
    for (std::size_t i = 0; i < macro.m_items.size(); i += 2) events.push_back(macro.m_items[i]);
    Rebuild(macro, std::move(events));
  }
  macro.m_bIsAutoInterval = true;
  return macro.GetCount() - before;
}

// Puts the macro's m_nDelay between neighbouring events. For example, [A, B, C] becomes [A, d, B,
// d, C] and returns +2, less any items CutToLimit removes under the recorded limit.
int ToRecordedDelay(CItemList& macro) {
  const int before = macro.GetCount();
  if (macro.m_bIsAutoInterval) {
    const std::u16string delay = DelayItemText(macro.m_nDelay);
    std::vector<std::u16string> items;
    for (std::size_t i = 0; i < macro.m_items.size(); ++i) {
      if (i > 0) items.push_back(delay);
      items.push_back(macro.m_items[i]);
    }
    Rebuild(macro, std::move(items));
  }
  macro.m_bIsAutoInterval = false;
  CutToLimit(macro);
  return macro.GetCount() - before;
}

// Builds the four cursor moves as plain entries, then the Left, Right and Middle sub-menus, the
// Wheel sub-menu and Delete, with every text in `language`.
platform::PopupMenu MacroMenu(const std::string& language) {
  platform::PopupMenu menu;
  for (const MenuEntry& move : kMoves) menu.Append(move.command, move.text.In(language));
  for (const ButtonMenu& button : kButtonMenus) {
    platform::PopupMenu sub;
    sub.Append(button.press, kPress.In(language))
        .Append(button.release, kRelease.In(language))
        .Append(button.click, kClick.In(language));
    menu.AppendSubmenu(button.title.In(language), sub);
  }
  platform::PopupMenu wheel;
  wheel.Append(ID_MACRO_WHEEL_UP, kWheelUp.In(language)).Append(ID_MACRO_WHEEL_DOWN, kWheelDown.In(language));
  menu.AppendSubmenu(kWheel.In(language), wheel);
  menu.Append(ID_MACRO_DELETE, kDelete.In(language));
  return menu;
}

// A click runs InsertEvent twice at the same row, so the second copy lands before the first, and
// each call adds 1 or 2 items depending on the form. The net change is reported after CutToLimit.
// An unknown command returns 0 and does no cut.
int ApplyMacroCommand(CItemList& macro, int row, UINT command, const CAppData& names) {
  int change = 0;
  if (command == ID_MACRO_DELETE) {
    change = DeleteRow(macro, row);
  } else if (const MouseAction* action = MouseActionOf(command)) {
    const std::u16string event = names.GetDeviceCodeName(action->hwCode);
    for (int i = 0; i < action->events; ++i) change += InsertEvent(macro, row, event);
  } else {
    return 0;
  }
  return change - CutToLimit(macro);
}
