#include "platform/qt/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/accessible.h"
#include "platform/qt/draw_impl.h"
#include "platform/qt/window_widget.h"

namespace platform {

namespace {

class WindowAccessible;

void (*g_observer)(QAccessibleEvent*) = nullptr;

void Send(QAccessibleEvent* event) {
  if (g_observer) g_observer(event);
  QAccessible::updateAccessibility(event);
}

// Whether an assistive technology (or a test in its place) listens: only
// then is an object made before one is asked for.
bool Listening() { return g_observer || QAccessible::isActive(); }

// Whether input to the widget's window is refused now: it is disabled (a
// screen runs over it) or a modal window other than it or one it holds
// (a box, a file dialog) is open. Its items then refuse their actions and
// read as unavailable, as a click or key on it does nothing.
bool Blocked(const QWidget* widget) {
  if (!widget || !widget->isEnabled()) return true;
  const QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  for (const QWidget* w = modal; w; w = w->parentWidget()) {
    if (w == widget->window()) return false;
  }
  return true;
}

// The windows whose accessible object exists: only those are compared
// after a repaint.
QHash<const WindowWidget*, WindowAccessible*>& Made() {
  static QHash<const WindowWidget*, WindowAccessible*> made;
  return made;
}

QAccessible::Role RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::PushButton: return QAccessible::Button;
    case AccessibleRole::CheckBox: return QAccessible::CheckBox;
    case AccessibleRole::RadioButton: return QAccessible::RadioButton;
    case AccessibleRole::PageTab: return QAccessible::PageTab;
    case AccessibleRole::Slider: return QAccessible::Slider;
    case AccessibleRole::SpinButton: return QAccessible::SpinBox;
    case AccessibleRole::List: return QAccessible::List;
    case AccessibleRole::ListItem: return QAccessible::ListItem;
    case AccessibleRole::Group: return QAccessible::Grouping;
    case AccessibleRole::StaticText: return QAccessible::StaticText;
  }
  return QAccessible::NoRole;
}

// A page tab's selection is told as checked too: the toolkit's bridge
// forwards no change of the selected state, and a screen reader says the
// focused page tab again when it is checked, so that showing a page from
// its tab is heard.
bool TellsSelectionAsChecked(const AccessibleItem& item) { return item.role == AccessibleRole::PageTab; }

class ItemAccessible;

// Reads a window's items again once input to it is refused or taken again
// (Blocked): no repaint need come then, and a screen reader holds their
// states until it is told.
class BlockWatch : public QObject {
 public:
  static constexpr const char* kName = "korvane-block-watch";
  explicit BlockWatch(WindowWidget* widget) : QObject(widget), widget_(widget) {
    setObjectName(kName);
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override;

 private:
  WindowWidget* widget_;
};

// The window's object: the toolkit's own for the widget (its child
// controls, title, geometry), with the window's items as its children in
// their reading order, the child controls placed among them where an item
// says so and after them otherwise. The items are read from the window when
// they may have changed (an invalidation marks them stale) and kept until
// then, so that a screen reader walking them costs one reading.
class WindowAccessible : public QAccessibleWidget {
 public:
  explicit WindowAccessible(WindowWidget* widget)
      : QAccessibleWidget(widget, widget->isWindow() ? QAccessible::Window : QAccessible::Pane), key_(widget) {
    Made().insert(widget, this);
    if (!widget->findChild<QObject*>(BlockWatch::kName, Qt::FindDirectChildrenOnly)) new BlockWatch(widget);
  }
  ~WindowAccessible() override {
    // By its own key: the widget may be half gone when the toolkit drops this.
    Made().remove(key_);
    // Item objects belong to the toolkit's cache: they go with the window.
    for (const auto& [id, cached] : interfaces_) QAccessible::deleteAccessibleInterface(cached);
    DropDoomed();
  }

  WindowWidget* Widget() const { return static_cast<WindowWidget*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->windowTitle();
    return QAccessibleWidget::text(t);
  }
  // The window is focused only while nothing within it is, as a toolkit
  // window is: a screen reader asking the active window for its focused
  // object would otherwise stop at the window.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (s.focused && FocusWithin()) s.focused = false;
    return s;
  }

  int childCount() const override { return static_cast<int>(TopEntries().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<Entry> entries = TopEntries();
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    const Entry& e = entries[static_cast<std::size_t>(index)];
    return e.control ? e.control : Interface(e.id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint client = widget()->mapFromGlobal(QPoint(x, y));
    for (int id : ChildIds(-1)) {
      const AccessibleItem* item = Item(id);
      if (item && PtInRect(item->rect, {client.x(), client.y()})) return Interface(id);
    }
    return QAccessibleWidget::childAt(x, y);
  }
  // The item or control that holds the keyboard focus, as a dialog's
  // object answers.
  QAccessibleInterface* focusChild() const override {
    if (QWidget* control = FocusedControl()) return QAccessible::queryAccessibleInterface(control);
    const int id = FocusedId();
    return id >= 0 ? Interface(id) : nullptr;
  }
  // The child control that holds the keyboard focus, if one does.
  QWidget* FocusedControl() const {
    QWidget* focus = widget()->focusWidget();
    return focus && focus != widget() && widget()->isAncestorOf(focus) ? focus : nullptr;
  }
  bool FocusWithin() const { return FocusedControl() || FocusedId() >= 0; }

  // The items as the window lists them now.
  const std::vector<AccessibleItem>& Items() const {
    if (stale_) const_cast<WindowAccessible*>(this)->Refresh();
    return items_;
  }
  const AccessibleItem* Item(int id) const {
    const std::vector<AccessibleItem>& items = Items();
    const auto it = std::find_if(items.begin(), items.end(), [id](const AccessibleItem& i) { return i.id == id; });
    return it == items.end() || it->control >= 0 ? nullptr : &*it;
  }
  // The ids of the items in the group `parent` (-1: the window), in order.
  std::vector<int> ChildIds(int parent) const {
    std::vector<int> ids;
    for (const AccessibleItem& item : Items()) {
      if (item.parent == parent && item.control < 0) ids.push_back(item.id);
    }
    return ids;
  }
  // The item that has the keyboard focus, -1 when none has.
  int FocusedId() const {
    for (const AccessibleItem& item : Items()) {
      if (item.control < 0 && (item.states & kAccessibleFocused)) return item.id;
    }
    return -1;
  }
  // The object of an item, made on first use and kept while the item is.
  QAccessibleInterface* Interface(int id) const;

  QRect ScreenRect(const RECT& client) const {
    return QRect(widget()->mapToGlobal(QPoint(client.left, client.top)), QSize(client.Width(), client.Height()));
  }

  void MarkStale() { stale_ = true; }
  // Reads the items again and tells assistive technology what differs.
  void Refresh();
  // The window changed: told as Refresh tells it where an assistive
  // technology listens. Where none does (the toolkit makes the object as the
  // window shows all the same), the items are read only once one asks, and
  // with nothing to compare: a repaint or a Tab then costs no reading.
  void Changed() {
    if (Listening()) {
      Refresh();
      return;
    }
    stale_ = true;
    read_ = false;
    told_ = -1;
  }
  // Tells the item `id` as focused, once while the window keeps the
  // keyboard focus and the item its name (a move the toolkit makes onto the
  // window and the window's own move to the item are one), and only in the
  // active window:
  // a screen reader takes the window's activation as its focus, so an
  // item told before it would be lost; the activation tells it then.
  void Focus(int id, bool again = false) {
    Refresh();
    if (id < 0 || !Item(id) || !widget()->isActiveWindow()) {
      told_ = -1;
      return;
    }
    if (id == told_ && Item(id)->name == toldName_ && !again) return;
    told_ = id;
    toldName_ = Item(id)->name;
    QAccessibleEvent event(Interface(id), QAccessible::Focus);
    Send(&event);
  }
  // The window lost the keyboard focus: its item is told again when it
  // comes back.
  void FocusLeft() { told_ = -1; }

 private:
  // One child of the window's object: an item (id) or a control's object.
  struct Entry {
    int id = -1;
    QAccessibleInterface* control = nullptr;
  };
  std::vector<Entry> TopEntries() const;
  void Tell(int id, QAccessible::Event type) const {
    QAccessibleEvent event(Interface(id), type);
    Send(&event);
  }
  void TellDifferences(const AccessibleItem& was, const AccessibleItem& now) const;
  // Gone items' objects: a caller may still hold one (a getter that found
  // its item gone read the items again), so they are deleted later in the
  // event loop, where no request is on the stack.
  void Doom(int id);
  void DropDoomed() {
    for (QAccessible::Id cached : doomed_) QAccessible::deleteAccessibleInterface(cached);
    doomed_.clear();
  }
  const WindowWidget* key_;
  std::vector<AccessibleItem> items_;
  bool stale_ = true;
  bool read_ = false;  // items_ holds a reading to compare with
  int told_ = -1;      // the item last told as focused, by its name then
  std::u16string toldName_;
  mutable std::unordered_map<int, QAccessible::Id> interfaces_;
  std::vector<QAccessible::Id> doomed_;
};

// One item the window draws. It holds its window's widget and its id only:
// all it says is read from the window's current list.
class ItemAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleValueInterface {
 public:
  ItemAccessible(WindowWidget* widget, int id) : widget_(widget), id_(id) {}

  bool isValid() const override { return Owner() && Owner()->Item(id_); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return widget_ ? widget_->QWidget::window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    const AccessibleItem* item = Data();
    if (!item) return nullptr;
    if (item->parent < 0) return Owner();
    return Owner()->Interface(item->parent);
  }
  QAccessibleInterface* child(int index) const override {
    if (!Owner()) return nullptr;
    const std::vector<int> ids = Owner()->ChildIds(id_);
    return index >= 0 && index < static_cast<int>(ids.size()) ? Owner()->Interface(ids[static_cast<std::size_t>(index)])
                                                               : nullptr;
  }
  int childCount() const override { return Owner() ? static_cast<int>(Owner()->ChildIds(id_).size()) : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* item = dynamic_cast<const ItemAccessible*>(child);
    if (!item || !Owner()) return -1;
    const std::vector<int> ids = Owner()->ChildIds(id_);
    const auto it = std::find(ids.begin(), ids.end(), item->id_);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* c = child(i);
      if (c && c->rect().contains(x, y)) return c;
    }
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    const AccessibleItem* item = Data();
    if (!item) return {};
    switch (t) {
      case QAccessible::Name: return ToQString(item->name);
      case QAccessible::Description: return ToQString(item->description);
      case QAccessible::Value: return ToQString(item->value);
      default: return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const AccessibleItem* item = Data();
    return item ? Owner()->ScreenRect(item->rect) : QRect();
  }
  QAccessible::Role role() const override {
    const AccessibleItem* item = Data();
    return item ? RoleOf(item->role) : QAccessible::NoRole;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    const AccessibleItem* item = Data();
    if (!item) {
      s.invalid = true;
      return s;
    }
    s.checkable = (item->states & kAccessibleCheckable) != 0;
    s.checked = (item->states & kAccessibleChecked) != 0;
    s.selected = (item->states & kAccessibleSelected) != 0;
    if (TellsSelectionAsChecked(*item)) {
      s.checkable = true;
      s.checked = s.selected;
    }
    s.selectable = item->role == AccessibleRole::ListItem || item->role == AccessibleRole::PageTab;
    s.disabled = (item->states & kAccessibleUnavailable) != 0;
    // A control the window holds takes the focus from its items.
    s.focused = (item->states & kAccessibleFocused) != 0 && !Owner()->FocusedControl();
    s.focusable = (item->states & kAccessibleFocusable) != 0;
    s.readOnly = item->role == AccessibleRole::StaticText;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    // A value a screen reader reads after its value-change event.
    if (type == QAccessible::ValueInterface) {
      const AccessibleItem* item = Data();
      if (item && !item->value.empty()) return static_cast<QAccessibleValueInterface*>(this);
    }
    return nullptr;
  }

  // The value as shown; a number where it reads as one.
  QVariant currentValue() const override {
    const AccessibleItem* item = Data();
    if (!item) return {};
    bool number = false;
    const QString text = ToQString(item->value);
    const double v = text.toDouble(&number);
    return number ? QVariant(v) : QVariant(text);
  }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return {}; }
  QVariant minimumValue() const override { return {}; }
  QVariant minimumStepSize() const override { return {}; }

  QStringList actionNames() const override {
    const AccessibleItem* item = Data();
    if (!item || !(item->states & kAccessiblePressable)) return {};
    return {pressAction()};
  }
  void doAction(const QString& name) override {
    if (name != pressAction() || actionNames().isEmpty()) return;
    // Later, from the event loop: the press may open a screen that runs
    // modally, which must not hold up the request that asked for it.
    QPointer<WindowWidget> widget = widget_;
    const int id = id_;
    QTimer::singleShot(0, widget_, [widget, id] {
      if (widget && widget->window() && !Blocked(widget)) widget->window()->DoAccessibleAction(id);
    });
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  int Id() const { return id_; }

 private:
  WindowAccessible* Owner() const {
    if (!widget_) return nullptr;
    return Made().value(widget_, nullptr);
  }
  const AccessibleItem* Data() const { return Owner() ? Owner()->Item(id_) : nullptr; }

  QPointer<WindowWidget> widget_;
  int id_;
};

int WindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const std::vector<Entry> entries = TopEntries();
  const auto* item = dynamic_cast<const ItemAccessible*>(child);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (item ? (!e.control && e.id == item->Id()) : (e.control && e.control == child)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<WindowAccessible::Entry> WindowAccessible::TopEntries() const {
  std::vector<Entry> entries;
  const std::vector<QWidget*> controls = Widget()->ShownChildControls();
  std::vector<QObject*> placed;
  for (const AccessibleItem& item : Items()) {
    if (item.parent != -1) continue;
    if (item.control < 0) {
      entries.push_back({item.id, nullptr});
      continue;
    }
    if (item.control >= static_cast<int>(controls.size())) continue;
    QWidget* control = controls[static_cast<std::size_t>(item.control)];
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control)) {
      entries.push_back({-1, iface});
      placed.push_back(control);
    }
  }
  for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
    QAccessibleInterface* c = QAccessibleWidget::child(i);
    if (c && std::find(placed.begin(), placed.end(), c->object()) == placed.end()) entries.push_back({-1, c});
  }
  return entries;
}

void WindowAccessible::Doom(int id) {
  const auto it = interfaces_.find(id);
  if (it == interfaces_.end()) return;
  doomed_.push_back(it->second);
  interfaces_.erase(it);
  if (doomed_.size() > 1) return;  // already scheduled
  QPointer<WindowWidget> widget = Widget();
  QTimer::singleShot(0, widget.data(), [widget] {
    if (WindowAccessible* made = widget ? Made().value(widget.data(), nullptr) : nullptr) made->DropDoomed();
  });
}

QAccessibleInterface* WindowAccessible::Interface(int id) const {
  const auto it = interfaces_.find(id);
  if (it != interfaces_.end()) return QAccessible::accessibleInterface(it->second);
  auto* made = new ItemAccessible(Widget(), id);
  interfaces_[id] = QAccessible::registerAccessibleInterface(made);
  return made;
}

void WindowAccessible::TellDifferences(const AccessibleItem& was, const AccessibleItem& now) const {
  if (was.name != now.name) Tell(now.id, QAccessible::NameChanged);
  if (was.description != now.description) Tell(now.id, QAccessible::DescriptionChanged);
  if (was.rect != now.rect) Tell(now.id, QAccessible::LocationChanged);
  if (was.value != now.value) {
    QAccessibleValueChangeEvent event(Interface(now.id), ToQString(now.value));
    Send(&event);
  }
  if (was.states != now.states) {
    const unsigned changed = was.states ^ now.states;
    QAccessible::State s;
    s.checked = (changed & kAccessibleChecked) != 0 || (TellsSelectionAsChecked(now) && (changed & kAccessibleSelected));
    s.selected = (changed & kAccessibleSelected) != 0;
    s.disabled = (changed & kAccessibleUnavailable) != 0;
    s.focused = (changed & kAccessibleFocused) != 0;
    QAccessibleStateChangeEvent event(Interface(now.id), s);
    Send(&event);
  }
}

void WindowAccessible::Refresh() {
  if (!stale_ && read_) return;
  Window* window = Widget() ? Widget()->window() : nullptr;
  std::vector<AccessibleItem> fresh = window ? window->AccessibleItems() : std::vector<AccessibleItem>{};
  if (Blocked(Widget())) {
    for (AccessibleItem& item : fresh) item.states |= kAccessibleUnavailable;
  }
  stale_ = false;
  // Only a window an assistive technology has read has an object at all.
  const bool compare = read_;
  read_ = true;
  // The lists keep their order from one reading to the next: an item is
  // looked for at its own place first, and searched for only if not there.
  const auto find = [](const std::vector<AccessibleItem>& in, int id, std::size_t at) {
    if (at < in.size() && in[at].id == id) return in.begin() + static_cast<std::ptrdiff_t>(at);
    return std::find_if(in.begin(), in.end(), [id](const AccessibleItem& i) { return i.id == id; });
  };
  std::vector<int> gone;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (find(fresh, items_[i].id, i) == fresh.end()) gone.push_back(items_[i].id);
  }
  // Told while their objects can still answer (their parent), then dropped.
  for (int id : gone) {
    if (compare && interfaces_.count(id)) Tell(id, QAccessible::ObjectDestroyed);
  }
  std::vector<AccessibleItem> was = std::move(items_);
  items_ = std::move(fresh);
  for (int id : gone) Doom(id);
  if (!compare) return;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const AccessibleItem& now = items_[i];
    if (now.control >= 0) continue;
    const auto old = find(was, now.id, i);
    if (old == was.end()) {
      Tell(now.id, QAccessible::ObjectCreated);
    } else if (!(*old == now)) {
      TellDifferences(*old, now);
    }
  }
}

bool BlockWatch::eventFilter(QObject*, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::EnabledChange && type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) return false;
  // Once the change is done: the modal window in place or gone.
  QPointer<WindowWidget> widget = widget_;
  QTimer::singleShot(0, widget_, [widget] {
    if (WindowAccessible* made = widget ? Made().value(widget.data(), nullptr) : nullptr) {
      made->MarkStale();
      made->Changed();
    }
  });
  return false;
}

QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
  auto* widget = dynamic_cast<WindowWidget*>(object);
  return widget ? new WindowAccessible(widget) : nullptr;
}

}  // namespace

namespace {

// Something began to listen: each window's items are read now, as what
// later changes are told against (unread while nothing listened). From a
// list of the windows taken first: what a reading tells may have another
// window's object made (or one dropped) on the way.
void ReadEveryWindow() {
  std::vector<QPointer<WindowWidget>> windows;
  windows.reserve(static_cast<std::size_t>(Made().size()));
  for (auto it = Made().cbegin(); it != Made().cend(); ++it) {
    windows.emplace_back(const_cast<WindowWidget*>(it.key()));
  }
  for (const QPointer<WindowWidget>& w : windows) {
    WindowAccessible* made = w ? Made().value(w.data(), nullptr) : nullptr;
    if (!made) continue;
    made->MarkStale();
    made->Refresh();
  }
}

}  // namespace

void SetAccessibleEventObserver(void (*observer)(QAccessibleEvent*)) {
  g_observer = observer;
  if (observer) ReadEveryWindow();
}

namespace {

// After the toolkit's own focus event for the window, which goes out once
// this returns: the item is heard with the window, not before it. `again`:
// also where it was told already (the bridge has just turned on).
void FocusAgain(WindowWidget* widget, bool again = true) {
  if (!Listening()) return;
  QPointer<WindowWidget> w = widget;
  QTimer::singleShot(0, widget, [w, again] {
    if (!w || !w->window() || !w->hasFocus()) return;
    QAccessible::queryAccessibleInterface(w.data());  // made now, if not yet
    WindowAccessible* made = Made().value(w.data(), nullptr);
    if (!made) return;
    made->MarkStale();
    made->Focus(made->FocusedId(), again);
  });
}

// The toolkit's bridge turns on once the accessibility bus has answered,
// which may be after the first window took the focus: the focus then goes
// out again, so that a screen reader hears where it is from the start. Not
// at once: the bridge makes its adaptor only after telling its observers,
// and would drop an event sent now.
class FocusOnActivation : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (!active) return;
    // Read before a screen reader hears of any change.
    ReadEveryWindow();
    QWidget* focus = QApplication::focusWidget();
    if (auto* window = dynamic_cast<WindowWidget*>(focus)) {
      FocusAgain(window);
    } else if (focus) {
      QPointer<QWidget> control = focus;
      QTimer::singleShot(0, focus, [control] {
        if (!control || !control->hasFocus()) return;
        QAccessibleEvent event(control.data(), QAccessible::Focus);
        Send(&event);
      });
    }
  }
};

// The window that lost the keyboard focus tells its item again when it
// takes it back.
void FocusChanged(QWidget* old, QWidget*) {
  if (Made().isEmpty()) return;
  auto* window = dynamic_cast<WindowWidget*>(old);
  if (WindowAccessible* made = window ? Made().value(window, nullptr) : nullptr) made->FocusLeft();
}

}  // namespace

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&MakeAccessible);
    static FocusOnActivation focusOnActivation;
    QAccessible::installActivationObserver(&focusOnActivation);
    QObject::connect(qApp, &QApplication::focusChanged, &FocusChanged);
    return true;
  }();
  (void)installed;
}

void AccessibleStale(const WindowWidget* widget) {
  if (Made().isEmpty()) return;
  if (WindowAccessible* made = Made().value(widget, nullptr)) made->MarkStale();
}

void AccessibleRepainted(const WindowWidget* widget) {
  if (Made().isEmpty()) return;
  if (WindowAccessible* made = Made().value(widget, nullptr)) made->Changed();
}

void AccessibleChanged(const WindowWidget* widget) {
  if (Made().isEmpty()) return;
  if (WindowAccessible* made = Made().value(widget, nullptr)) {
    made->MarkStale();
    made->Changed();
  }
}

void AccessibleFocusFollows(WindowWidget* widget) { FocusAgain(widget, false); }

void AccessibleFocus(const WindowWidget* widget, int id) {
  if (Made().isEmpty()) return;
  if (WindowAccessible* made = Made().value(widget, nullptr)) {
    made->MarkStale();
    if (Listening()) {
      made->Focus(id);
    } else {
      made->Changed();
    }
  }
}

}  // namespace platform
