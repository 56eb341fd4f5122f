// The rules of the key-settings screen's lists, apart from the screen: the
// names New proposes, the bounds of the numeric fields, the delay rows and
// their inline edit, the two forms of a macro and the conversions between
// them, the mouse actions of the context menu and the length limits. Every
// function works on a CItemList and says by how many items it changed, so
// the screen only keeps its scroll bars and its painting in step. No Qt.
#pragma once

#include <optional>
#include <string>

#include "app/core/item_list.h"
#include "platform/core/types.h"
#include "platform/services/menu.h"

class CAppData;

// A macro in the recorded-delay form (events and delays alternating) holds
// at most 799 items, in the automatic-delay form (events only) 1600.
constexpr int MACRO_RECORDED_LIMIT = 799;
constexpr int MACRO_AUTOMATIC_LIMIT = 1600;
// A combination or an emulation holds at most six keys.
constexpr int CONTENT_KEY_LIMIT = 6;
// A delay item holds 0..65535 ms.
constexpr int DELAY_ITEM_MAX_MS = 65535;

// The libraries of named entries.
enum class EntryLibrary { Combo, Macro, Emu };

// The name New proposes: the format of the library in the language with the
// first n = 1, 2, ... that names no entry (exact comparison).
std::u16string ProposedEntryName(const CItemList& library, EntryLibrary kind, const std::string& language);

// Copies the content into the child of the library entry under the
// library's cursor, when there is such an entry: the one rule that keeps a
// content list and its library entry in step.
void WriteBackContent(CItemList& library, const CItemList& content);

// Bounds of a numeric field; values outside are shown and stored as the bound.
struct NumberBounds {
  int low, high;
  int Clamp(int v) const { return v < low ? low : (v > high ? high : v); }
};
constexpr NumberBounds PLAY_COUNT_BOUNDS{1, 255};
// Stored as 16 bits on the keyboard: a negative interval would arrive as
// about a minute, so none is kept.
constexpr NumberBounds EMU_INTERVAL_BOUNDS{0, 6000};
constexpr NumberBounds MACRO_DELAY_BOUNDS{0, 60000};

// A row the context menu treats as a delay: its text begins with "<".
bool IsDelayRow(const std::u16string& text);
// The number text the inline delay edit opens with ("<50 ms>" gives "50"),
// or none when the row is no delay the edit can take (its first ">" must be
// its last character).
std::optional<std::u16string> DelayEditText(const std::u16string& rowText);
// The delay item for typed text: the number at its start (0 for none),
// kept within 0..65535.
std::u16string DelayItemFromTyped(const std::u16string& typed);

// Most items the macro may hold in its current form.
int MacroLimit(const CItemList& macro);
// Removes items from the end down to the limit; the number removed.
int CutToLimit(CItemList& macro);

// Delay-mode conversions. A macro already in the form keeps its items; the
// view starts again at the top when the items are rebuilt. The result is
// the change in the item count. Switching to recorded delays is cut to its
// limit as a menu command is.
int ToAutomaticDelay(CItemList& macro);
int ToRecordedDelay(CItemList& macro);

// Commands of the macro events' context menu.
enum MacroCommand : UINT {
  ID_MACRO_LEFT_PRESS = 1135,
  ID_MACRO_LEFT_RELEASE = 1136,
  ID_MACRO_LEFT_CLICK = 1137,
  ID_MACRO_RIGHT_PRESS = 1138,
  ID_MACRO_RIGHT_RELEASE = 1139,
  ID_MACRO_RIGHT_CLICK = 1140,
  ID_MACRO_MIDDLE_PRESS = 1141,
  ID_MACRO_MIDDLE_RELEASE = 1142,
  ID_MACRO_MIDDLE_CLICK = 1143,
  ID_MACRO_WHEEL_UP = 1144,
  ID_MACRO_WHEEL_DOWN = 1145,
  ID_MACRO_DELETE = 1147,
  ID_MACRO_MOVE_LEFT = 1148,
  ID_MACRO_MOVE_RIGHT = 1149,
  ID_MACRO_MOVE_UP = 1150,
  ID_MACRO_MOVE_DOWN = 1151,
};
constexpr bool IsMacroCommand(UINT id) { return id >= ID_MACRO_LEFT_PRESS && id <= ID_MACRO_MOVE_DOWN && id != 1146; }

// The context menu in a language.
platform::PopupMenu MacroMenu(const std::string& language);

// Runs a menu command on the macro at view row `row`: inserts the mouse
// action named by `names` (with "<0 ms>" delays in the recorded form) or
// deletes the row (with its neighbouring delay in the recorded form), then
// cuts the macro to its limit. The change in the item count; 0 for an id
// that is no menu command.
int ApplyMacroCommand(CItemList& macro, int row, UINT command, const CAppData& names);
