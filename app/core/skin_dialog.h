// The skinned screen every dialog of the program is built on: a borderless
// window whose client area is a skin picture with a fixed array of SkinItem
// records laid over it. The base composes the picture at design size (hover
// and selected copies), stretches it smoothly to the window without blending
// its colour key into any pixel (a repaint only the part under the invalid
// area, with the pixels a full one gives), writes the labels, tracks hover
// through the hit test, drags the window by its empty areas and acts when
// the left button is released over an item. It gives the window its title
// (SkinStyle) and, right after the first frame, decodes the pictures that
// frame did not need, so that the first hover is as quick as any later one;
// a screen that opens the program (SkinStyle::prepareAhead) has what that
// frame needs made on a worker while the window is set up. The keyboard
// reaches every item a click acts on (skin_focus.cpp): Tab in the order the
// records' groups and places give, a set of records (page tabs, radio
// buttons, a list's rows, a picture of keys: SkinItem::m_nSet) one stop, the
// arrows to the neighbouring record (within a set, selecting a page tab or
// checking a radio button as they go; Home and End to its ends, in a
// picture to the row's and with Ctrl to the picture's; in a picture a key
// pressed finds its own key), Space and Enter press the focused one, and a
// ring shows it.
//
// A screen declares:
//   - the size of its record array and its SkinStyle (constructor);
//   - its pictures, borrowed from theApp (SetSkinPictures);
//   - its layout: BuildLayout fills the records in design pixels;
//   - its own initialisation (OnSkinInit), drawing passes and click actions
//     through the overridable steps below.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/core/skin_item.h"
#include "platform/accessible.h"
#include "platform/core/thread.h"
#include "platform/draw.h"
#include "platform/edit.h"
#include "platform/window.h"

// The UI scale for a screen of this height: height / 1080 rounded up to the
// next multiple of 0.5 between 1 and 5; 1 or less gives 1, above 5 the
// quotient itself.
float UiScaleForScreenHeight(int screenHeight);

class CSkinDialog : public platform::Window {
 public:
  // How label font sizes follow the scale.
  enum class LabelScale {
    PlusOne,   // trunc(size * s + 1)
    Truncate,  // trunc(size * s)
    Keep,      // labels keep their design rectangle and size
  };
  // Where labels are drawn.
  enum class LabelPass {
    OverStretch,  // on the window after the stretch, sharp, in client pixels
    IntoPicture,  // into the design-size picture with each record, stretched with it
  };

  // Names of items drawn without a caption that several screens share, in
  // the current language (AccessibleWord).
  enum class ItemWord { Close, Help, ToTray, Increase, Decrease };
  // One of the window's own buttons and what it does: named by it, and last
  // in the Tab order, so that the focus starts on the screen's own command.
  struct WindowButton {
    int id;
    ItemWord function;  // Close, Help or ToTray
  };

  struct SkinStyle {
    COLORREF colorKey = RGB(0, 0, 255);  // see-through colour of the pictures
    LabelScale labelScale = LabelScale::PlusOne;
    LabelPass labelPass = LabelPass::OverStretch;
    // Non-label rectangles reach one more pixel right and down once scaled.
    bool growItems = false;
    // After the first placement, centre again over the owner (or the work area).
    bool centreOnOwner = false;
    // Labels take part in the click search (a label carries its button's id).
    bool labelsClickable = false;
    // List rows (m_bListRow) are drawn with their caption, as labels are,
    // and their fonts follow the scale as the labels' do.
    bool rowCaptions = false;
    // Labels with m_bVisible 0 are not drawn.
    bool hideInvisibleLabels = false;
    // Above 0: only items with a lower id show the hover picture (keys, from
    // id 100 on, never do).
    int hoverIdLimit = 0;
    // The window's title in task bars and window switchers: this text in
    // every language, or else the caption of the first label with
    // titleLabelId in the current language (nothing drawn changes).
    const char16_t* fixedTitle = nullptr;
    int titleLabelId = 0;
    // What the first frame needs of the pictures (background and selected
    // decoded, the canvas it composes into) is made on a worker from
    // SetSkinPictures on, while the window is set up, instead of on the way
    // to that frame (where no worker can start, it is made there after all).
    bool prepareAhead = false;
    // The window's own buttons (close, tray, help ...), each with its
    // function, in the order they stand.
    std::span<const WindowButton> windowButtons{};
    // The sets (SkinItem::m_nSet, numbers below 999, past which the
    // controls' objects lie) assistive technology reads as an object of
    // their own, the members within.
    std::span<const SkinNamedSet> namedSets{};
  };

  // Tab-order groups of the default FocusGroup: the commands, then the
  // keys of a keyboard picture, then the window's own buttons; a screen's
  // own groups lie between. A child control Tab reaches lies in the group of
  // the nearest record that takes the focus, in the same reading order.
  static constexpr int FOCUS_GROUP_COMMANDS = 0;
  static constexpr int FOCUS_GROUP_KEYS = 10;
  static constexpr int FOCUS_GROUP_WINDOW = 20;

  // One place Tab stops at: a record (index) or a child control (child,
  // numbered as platform::Window::TabStopChildRects numbers them).
  struct FocusStop {
    int index = -1;
    int child = -1;
    bool operator==(const FocusStop&) const = default;
  };

  CSkinDialog(int itemCount, const SkinStyle& style);
  ~CSkinDialog() override;

  // Records in index order; the array never changes size.
  std::vector<SkinItem> m_skinItems;
  // Last pointer position in client pixels, written by the hit test.
  POINT m_ptMouse{0, 0};

  const SkinStyle& Style() const { return m_style; }
  // The UI scale the screen runs at (1 while none has been computed).
  double Scale() const;
  // Design size: the background picture's size.
  SIZE DesignSize() const;

  // The design-size picture as the last paint composed it, before it was
  // stretched to the window; null before the first paint.
  const platform::Canvas* ComposedPicture() const { return m_canvas.get(); }

  // The window's title now, by the style (empty when it names none).
  std::u16string WindowTitle() const;
  // Whether the work the screen leaves for idle moments after its first
  // frame is done: its pictures decoded.
  bool IdleWorkDone() const { return m_bIdleWorkDone; }

  // A label's font index at `scale` under the rule (the one ScaleItems uses).
  static int ScaledLabelFont(int fontSize, double scale, LabelScale rule);
  // The font a caption is drawn in: its record's font, or the largest smaller
  // one that fits the rectangle when that one does not.
  static int LabelFont(const std::u16string& text, int fontSize, const RECT& rect, UINT format);

  // The button a label lies over (LiesOver): the first shown record that is
  // no label; null when there is none. Its caption keeps off the face's edges.
  const SkinItem* ButtonUnder(const SkinItem& label) const;

  // First record with this id (ids above 0), or null.
  SkinItem* FindItem(int id);
  // Index of the record a click at this client point acts on, or -1: a
  // click anywhere on the face drawn for a button (which holds the labels
  // over it, ButtonFace) acts on the button.
  int ItemAt(POINT client) const;

  // What a click on the record does, for the keyboard and for assistive
  // technology: the same action, by the same path.
  void PressItem(int index);
  // The record the keyboard acts on; -1 when none has the focus (also while
  // a child control holds it).
  int FocusedIndex() const { return FocusedTabStopChild() >= 0 ? -1 : m_nFocusedIndex; }
  // Moves the keyboard focus to a record (-1: none).
  void SetFocusedIndex(int index);
  // Where Tab goes, in order (skin_focus.cpp): the Tab stops, records and
  // child controls, by group, each group in reading order (rows top to
  // bottom, each row left to right). A record takes the focus if it is an
  // accessible object that can act now (AccessibleItems: pressable, not
  // unavailable, no list row without an entry) and TakesFocus says so; it
  // is a Tab stop unless it is one of a set, whose stop is the member with
  // the focus, else the checked or selected one, else the first.
  std::vector<FocusStop> FocusOrder() const;
  // Whether shown child controls cover the whole of `area`: a record there
  // takes no click, the controls do. The one rule for Tab stops, objects and
  // what a click reaches.
  bool CoveredByControls(const RECT& area) const;
  // Whether the focus ring shows: the keyboard has moved or used the focus
  // on this screen, or opened it. Until then Space and Enter press nothing,
  // so a key never acts on an item the user cannot see is focused.
  bool FocusRingShown() const { return m_bFocusCues; }
  // The ring around the focused record or control, in client pixels;
  // empty when none shows.
  RECT FocusRingRect() const;

  // Assistive technology (skin_accessibility.cpp): one object per record a
  // click acts on, its role, name and states read from the records and the
  // steps below; its action is PressItem. Captionless labels and rows are
  // left out; shown labels that lie over no button are read as text. The
  // keys of the keyboard picture form one group. Shown child controls are
  // placed among them, all in the Tab order's reading order.
  std::vector<platform::AccessibleItem> AccessibleItems() const override;
  bool DoAccessibleAction(int id) override;
  // The HWCode of the key a picture's record stands for: its
  // SkinItem::m_nHwCode, else what its key index sends on the device's own
  // layer (0 or less: none).
  int PictureKeyCode(const SkinItem& item) const;
  // The id of the keyboard picture's group: past every record index.
  int KeyboardGroupId() const { return static_cast<int>(m_skinItems.size()); }

 protected:
  // The screen's pictures, owned by theApp for the whole run. Null or null
  // pictures draw nothing.
  void SetSkinPictures(const platform::Picture* background, const platform::Picture* hover,
                       const platform::Picture* selected);

  // --- overridable steps ---

  // Fills the records (ids, design rectangles, captions, flags).
  virtual void BuildLayout() {}
  // Runs after the records were scaled; false ends nothing by itself, the
  // screen ends itself with EndDialog when it must.
  virtual void OnSkinInit() {}
  // Whether a record takes part at all: painting, hover and labels
  // (IsShown), the click search (IsClickable). A screen of several pages
  // shows one page's records.
  virtual bool IsShown(const SkinItem&, int /*index*/) const { return true; }
  virtual bool IsClickable(const SkinItem&, int /*index*/) const { return true; }
  // Whether a record shows the selected or the hover picture.
  virtual bool ShowsSelected(const SkinItem& item, int index) const;
  virtual bool ShowsHover(const SkinItem& item, int index) const;
  // Label text colour and format.
  virtual COLORREF LabelColour(const SkinItem& item) const;
  virtual UINT LabelFormat(const SkinItem& item) const;
  // Additions to the design-size picture: per record, in the copy pass after
  // the record's copy (and its label when labels go into the picture), then
  // once after all records.
  virtual void DrawItemInPicture(platform::Painter&, const SkinItem&, int /*index*/) {}
  virtual void DrawInPicture(platform::Painter&) {}
  // Additions on the window after the stretch: once before the labels, then
  // per record before its label.
  virtual void DrawOverStretch(platform::Painter&) {}
  virtual void DrawItemOverStretch(platform::Painter&, const SkinItem&, int /*index*/) {}
  // The focus ring moved (shown, hidden, to another stop), its repaint just
  // asked for: a control that shows something of the focused record takes
  // it now. Changed from within the paint, the control would be repainted
  // in a pass of its own.
  virtual void OnFocusRingMoved() {}
  // The action of a click; id -1 (index -1) when no item was hit.
  virtual void OnItemClick(int /*id*/, int /*index*/) {}
  // The keyboard (skin_focus.cpp). Whether a record a click acts on now
  // (shown, clickable, no label, no control over it: UseNow) takes the
  // focus too: by default every one drawn somewhere.
  virtual bool TakesFocus(const SkinItem& item, int index) const;
  // Its Tab-order group (FOCUS_GROUP_*, or a screen's own in between): by
  // default the window buttons' group for the style's window buttons.
  virtual int FocusGroup(const SkinItem& item, int index) const;
  // An arrow key while a record has the focus: by default the focus goes to
  // the nearest record that way in its group (the neighbouring key, row or
  // tab); a slider changes its value instead.
  virtual void OnArrowKey(UINT vk);
  // The menu key or Shift+F10 while a record has the focus: what a right
  // click on it does (by default nothing).
  virtual void OnContextMenuKey(int /*index*/) {}
  // Moves the focus to the nearest record in the arrow's direction within
  // the focused one's set, or else its group (passing sets by); false when
  // there is none.
  bool MoveFocusToward(UINT vk);
  // The focus to a record of its set, selecting or checking it where it is
  // a page tab or radio button.
  void MoveFocusInSet(int index);
  // Runs once from the event loop right after the first frame was shown:
  // work the screen needs soon, but that need not hold up that frame.
  virtual void OnFirstFrameShown() {}
  // Assistive technology; a record's role is the one its table gives
  // (SkinItem::m_role). The name of a record drawn without a caption (close, arrows, switches):
  // in the current language. A key's name is its key name, and on screens
  // that show assignments what it is assigned; a window button's is its
  // function's; one named by the label beside it (SkinItem::m_nNamedBy)
  // has that label's caption; any other's is its tooltip, if it has one.
  virtual std::u16string AccessibleNameOf(const SkinItem& item, int index) const;
  // A key's name on the keyboard (by default its caption); a key whose name
  // another key of the picture shares (Shift, Ctrl, Alt) is named with its
  // side by AccessibleNameOf.
  virtual std::u16string KeyNameOf(const SkinItem& item) const;
  // What the tooltip says, where the screen shows one for the record (by
  // default its tooltip). Left out where it only repeats the name.
  virtual std::u16string AccessibleDescriptionOf(const SkinItem& item, int /*index*/) const;
  // A child edit of the screen, named to assistive technology by `name`,
  // in the current language (every control that takes the focus has one).
  // The name is read again when the language changes and when the screen
  // calls NameControls (an edit that stands for another value on another
  // page).
  using ControlName = std::function<std::u16string()>;
  bool CreateEdit(platform::Edit& edit, UINT style, const RECT& rect, ControlName name);
  void NameControls();
  // The captions of the labels with these ids, in the current language and
  // this order, joined by a space (a caption set over two lines).
  std::u16string LabelCaption(std::initializer_list<int> labelIds) const;
  // The value a slider or a value field shows.
  virtual std::u16string AccessibleValueOf(const SkinItem&, int /*index*/) const { return {}; }
  // Checked, selected, unavailable (kAccessible* states); by default a
  // check box or radio button is checked, a page tab or row selected, while
  // it shows its selected picture. An unavailable record stays an object
  // but is no Tab stop.
  virtual unsigned AccessibleStatesOf(const SkinItem& item, int index) const;
  static std::u16string AccessibleWord(ItemWord word);

  // --- the mechanism; screens extend these by overriding the steps ---
  bool OnInitDialog() override;
  // Enter never ends a skinned screen: the dialog default would end it with
  // IDOK having stored nothing. Its OK item commits; Esc and the close box drop.
  void OnOK() override {}
  void OnPaint(platform::Painter& painter) override;
  int OnNcHitTest(POINT screen) override;
  void OnLButtonUp(POINT client) override;
  // Tab, Shift+Tab, arrows, Space and Enter act on the focus; in a picture
  // of keys (SKIN_PICTURE_SET) every other key, Esc but, finds its own key
  // there (a modifier when released alone: OnKeyUp).
  bool OnKeyDown(UINT vk) override;
  void OnKeyUp(UINT vk) override;
  // The keys that keep their meaning in a picture: Tab, the arrows, Home,
  // End, Enter, Space and Esc.
  static bool IsFocusKey(UINT vk);
  // The toolkit moved the focus (a click into a control, a screen over this
  // one closed): the ring follows it.
  void OnFocusChanged() override;

  // Whether the record's caption is drawn (labels, and rows where the style
  // says so; visible ones where the style says so).
  bool HasCaption(const SkinItem& item) const;
  // Draws a record's caption of the current language into `rect` (where
  // the record lies on the target), kept off the edges of the face of the
  // button under it and, for a label, in the part no shown control covers
  // (UncoveredPart), at the largest font up to its own that fits.
  void DrawLabel(platform::Painter& painter, const SkinItem& item, const RECT& rect) const;
  // Repaints a record whose look changed: its rectangle and the pixels the
  // smooth stretch blends with it, so the repaint equals a full one.
  void InvalidateItem(const SkinItem& item);
  // Repainting (whatever the path): what is drawn may have changed, so its
  // objects are read anew (RecordObjects).
  void OnInvalidated() override;

 private:
  // Where a click acts on each record, by index: its rectangle, grown for a
  // button to the face that holds the labels over it.
  std::vector<RECT> ClickAreas() const;
  void PlaceWindow();
  void ScaleItems();
  // Gives the window its title, and its edits their names, again when the
  // language changed.
  void FollowLanguage();
  // Decodes the first of the screen's pictures that waits for its first
  // use, then comes back for the next when the program is idle again.
  void DecodeWaitingPicture();
  // Composes the design-size picture inside `area` (design pixels) only.
  void ComposePicture(const RECT& area);
  // What the worker makes ahead (prepareAhead), and the worker's one step.
  struct Ahead {
    platform::Picture background, selected;  // copies share the one decoding
    std::unique_ptr<platform::Canvas> canvas;
  };
  static unsigned PrepareAhead(void* ahead);
  // Waits for the worker, if one runs, and takes over its canvas.
  void TakeAhead();
  // The focus (skin_focus.cpp): the first stop after opening, a Tab step,
  // a stop taken, the ring shown and drawn.
  void FocusFirstStop();
  // By index: whether the record takes the focus now (a Tab stop, or one
  // of a set reached through its stop).
  std::vector<bool> FocusTakers() const;
  // What the record at `index` is now, its click area and the shown
  // controls given: the one rule for Tab stops and objects. None: no object
  // (not shown, or a list row with no entry); Shown: read, never pressed (a
  // label, or what no click reaches: read as text when it has a caption);
  // Pressable: an object a click acts on that takes no focus (TakesFocus
  // says so, or it is unavailable now); Focusable: also takes the focus.
  // Read from the records' flags and states alone, never from the names
  // (but a row's), so that a Tab costs what it did before the objects.
  enum class RecordUse { None, Shown, Pressable, Focusable };
  RecordUse UseNow(int index, const RECT& area, const std::vector<RECT>& controls) const;
  bool TakesFocusNow(int index, const RECT& area, const std::vector<RECT>& controls) const;
  // A list row that stands for no entry: no caption, no name.
  bool NamelessRow(const SkinItem& item, int index) const;
  // The members of set `set` that take the focus, in reading order; the
  // one of them its Tab stop is on (-1: none).
  // With `rows`, each member's row (numbered as ReadingOrder numbers them).
  std::vector<int> SetMembers(int set, const std::vector<bool>& takers, std::vector<int>* rows = nullptr) const;
  int SetStop(int set, const std::vector<int>& members) const;
  // Home or End in a set: the focus to its first or last member, or to
  // that of the focused member's row; false when the focus is in none.
  bool MoveFocusToSetEnd(bool last, bool ofRow = false);
  // A picture of keys (SKIN_PICTURE_SET) holds the focus.
  bool PictureHasFocus() const;
  // The focus to the picture's key that the key at `key` stands for; false
  // when the picture has none.
  bool FindPictureKey(platform::KeyIdentity key);
  // The key of the picture last focused, where Tab enters it again.
  int m_nPictureKey = -1;
  // A modifier pressed in the picture with no key since: it finds its key
  // when released.
  platform::KeyIdentity m_heldModifier;
  // The objects of the records and their groups, in index order (what
  // AccessibleItems lists before the controls are placed and all is sorted),
  // with the focused one's state. Read once per change of what they are
  // read from: the records drawn (an invalidation of the screen drops
  // them), the controls shown and the language.
  std::vector<platform::AccessibleItem> RecordObjects() const;
  std::vector<platform::AccessibleItem> ReadRecordObjects() const;
  struct RecordObjectsRead {
    std::vector<platform::AccessibleItem> objects;
    std::vector<RECT> controls;
    std::string language;
  };
  mutable std::optional<RecordObjectsRead> m_recordObjects;
  // The edits made by CreateEdit, with their names.
  std::vector<std::pair<platform::Edit*, ControlName>> m_controlNames;
  // The Tab-order group of a child control at `rect`: that of the nearest
  // Tab stop among the records (`takers` by index) but the window buttons.
  int ControlGroup(const RECT& rect, const std::vector<bool>& takers) const;
  // The reading order of (group, rectangle) places: by group, then rows top
  // to bottom, each row left to right. Indices into `places`.
  // With `rows`, each place's row number, by index into `places`.
  static std::vector<std::size_t> ReadingOrder(const std::vector<std::pair<int, RECT>>& places,
                                               std::vector<int>* rows = nullptr);
  // The group a record's object lies in (an id AccessibleGroups gives), -1
  // for none: keys lie in the keyboard picture's, members of a named set in
  // its own.
  int AccessibleGroupOf(const SkinItem& item) const;
  // The groups with their roles and names, ids past KeyboardGroupId(); each
  // covers what its shown items cover, and one without any is left out.
  std::vector<platform::AccessibleItem> AccessibleGroups() const;
  // The window button entry of a record, or null.
  const WindowButton* WindowButtonOf(const SkinItem& item) const;
  // The object id of child control `control` in AccessibleItems: past the
  // groups'.
  int ControlObjectId(int control) const { return KeyboardGroupId() + 1000 + control; }
  void MoveFocusByTab(bool backward);
  void FocusOn(const FocusStop& stop);
  void ShowFocusCues();
  // A click's press: the focus moves to the record it acts on.
  void PressClicked(int index);
  void InvalidateFocusRing();
  void DrawFocusRing(platform::Painter& painter) const;

  // The design-size picture, kept between paints: a repaint composes again
  // only what its stretch reads.
  std::unique_ptr<platform::Canvas> m_canvas;

  SkinStyle m_style;
  // The language the title was last given in; none before the first.
  std::optional<std::string> m_titleLanguage;
  // The first frame has been painted: the pictures it did not need are
  // decoded from then on, so that the first hover costs what any other does.
  bool m_bFirstFramePainted = false;
  bool m_bIdleWorkDone = false;
  int m_nFocusedIndex = -1;
  bool m_bFocusCues = false;
  // The ring as last drawn: repainted away when it moves.
  RECT m_lastFocusRing{};
  const platform::Picture* m_pBackground = nullptr;
  const platform::Picture* m_pHover = nullptr;
  const platform::Picture* m_pSelected = nullptr;
  // Ends with the first frame at the latest.
  Ahead m_ahead;
  platform::Thread m_aheadWorker;
};
