/*
 * Test helpers that read and drive the Qt accessibility tree under a window's widget. Walk
 * flattens the tree into AccessibleObject records, each tagged with its path of child indices from
 * the widget. Other functions follow such a path to act on, identify or count objects.
 * AccessibleEventLog instances share g_logs. The first log installs Record as the event observer,
 * and the last one removed uninstalls it, so every live log receives every event.
 */
#include "platform/testing/accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include "platform/qt/accessible.h"
#include "platform/qt/draw_impl.h"
#include "platform/qt/registry.h"
#include "platform/qt/window_widget.h"

namespace platform::testing {

namespace {

// Window and Dialog share "window". Any role not listed reads "other".
std::string RoleName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Window:
    case QAccessible::Dialog: return "window";
    case QAccessible::Button: return "button";
    case QAccessible::CheckBox: return "check box";
    case QAccessible::RadioButton: return "radio button";
    case QAccessible::PageTab: return "page tab";
    case QAccessible::Slider: return "slider";
    case QAccessible::SpinBox: return "spin box";
    case QAccessible::List: return "list";
    case QAccessible::ListItem: return "list item";
    case QAccessible::Grouping: return "grouping";
    case QAccessible::StaticText: return "static text";
    case QAccessible::EditableText: return "text";
    case QAccessible::ScrollBar: return "scroll bar";
    default: return "other";
  }
}

void Walk(QAccessibleInterface* iface, QWidget* top, std::vector<int>& path, std::vector<AccessibleObject>& out,
          int depth) {
  // Depth 0 is the window's widget. Objects deeper than 8 levels, and their subtrees, are left
  // out.
  if (!iface || !iface->isValid() || depth > 8) return;
  AccessibleObject o;
  // The path is copied here. The caller's vector is pushed and popped around each child, so every
  // record keeps its own index path.
  o.path = path;
  o.role = RoleName(iface->role());
  o.name = FromQString(iface->text(QAccessible::Name));
  o.description = FromQString(iface->text(QAccessible::Description));
  o.value = FromQString(iface->text(QAccessible::Value));
  const QAccessible::State s = iface->state();
  o.checked = s.checked;
  o.selected = s.selected;
  o.disabled = s.disabled;
  o.focused = s.focused;
  if (QAccessibleActionInterface* actions = iface->actionInterface()) {
    for (const QString& a : actions->actionNames()) o.actions.push_back(FromQString(a));
  }
  if (QAccessibleTextInterface* text = iface->textInterface()) {
    // The full text, from character 0 to the character count.
    o.text = FromQString(text->text(0, text->characterCount()));
  }
  const QRect r = iface->rect();
  // Example: a global rectangle at (110,220) sized 30x20, in a widget at global (100,200), gives
  // {10,20,40,40}.
  const QPoint topLeft = top->mapFromGlobal(r.topLeft());
  o.rect = {topLeft.x(), topLeft.y(), topLeft.x() + r.width(), topLeft.y() + r.height()};
  out.push_back(std::move(o));
  const int n = iface->childCount();
  for (int i = 0; i < n; ++i) {
    path.push_back(i);
    Walk(iface->child(i), top, path, out, depth + 1);
    path.pop_back();
  }
}

std::vector<AccessibleEventLog*> g_logs;

void Record(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  if (!iface) return;
  for (AccessibleEventLog* log : g_logs) {
    // Entries use the object's current name, so a renamed object is logged under its new name.
    if (event->type() == QAccessible::NameChanged) log->renamed.push_back(FromQString(iface->text(QAccessible::Name)));
    if (event->type() == QAccessible::Focus) log->focused.push_back(FromQString(iface->text(QAccessible::Name)));
    if (event->type() == QAccessible::StateChanged) {
      // The event says which states changed; the object, what they are now.
      const QAccessible::State changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
      const QAccessible::State now = iface->state();
      // Only these four states are reported. Example: checked changed and now clear logs "Name:
      // not checked".
      const struct {
        bool changed, now;
        const char16_t* word;
      } states[] = {{changed.checked != 0, now.checked != 0, u"checked"},
                    {changed.selected != 0, now.selected != 0, u"selected"},
                    {changed.disabled != 0, now.disabled != 0, u"disabled"},
                    {changed.focused != 0, now.focused != 0, u"focused"}};
      for (const auto& state : states) {
        if (!state.changed) continue;
        log->stateChanged.push_back(FromQString(iface->text(QAccessible::Name)) + u": " +
                                    (state.now ? u"" : u"not ") + state.word);
      }
    }
    if (event->type() == QAccessible::ValueChanged) {
      // The cast relies on the event type checked just above.
      const auto* change = static_cast<QAccessibleValueChangeEvent*>(event);
      log->valueChanged.push_back(FromQString(iface->text(QAccessible::Name)) + u": " +
                                  FromQString(change->value().toString()));
    }
  }
}

}  // namespace

std::vector<AccessibleObject> AccessibleObjects(Window& window) {
  std::vector<AccessibleObject> out;
  WindowWidget* widget = WindowAccess::Widget(window);
  if (!widget) return out;
  std::vector<int> path;
  Walk(QAccessible::queryAccessibleInterface(widget), widget, path, out, 0);
  return out;
}

bool DoAccessibleAction(Window& window, const std::vector<int>& path, const std::u16string& action) {
  WindowWidget* widget = WindowAccess::Widget(window);
  if (!widget) return false;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  // An index with no child makes the result null, so a bad path returns false.
  for (int i : path) iface = iface ? iface->child(i) : nullptr;
  QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
  // The action must be one the object lists. Otherwise nothing is done and false is returned.
  if (!actions || !actions->actionNames().contains(ToQString(action))) return false;
  actions->doAction(ToQString(action));
  return true;
}

std::u16string FocusChildName(Window& window) {
  WindowWidget* widget = WindowAccess::Widget(window);
  QWidget* focus = QApplication::focusWidget();
  // Empty unless the application's focus widget is this window's widget or lies inside it.
  if (!widget || !focus || (focus != widget && !widget->isAncestorOf(focus))) return {};
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  QAccessibleInterface* child = iface ? iface->focusChild() : nullptr;
  return child ? FromQString(child->text(QAccessible::Name)) : std::u16string();
}

void SetAccessibilityActive(bool active) { QAccessible::setActive(active); }

// An empty path names the window's own object. 0 when the path reaches no object.
unsigned AccessibleObjectId(Window& window, const std::vector<int>& path) {
  WindowWidget* widget = WindowAccess::Widget(window);
  QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  for (int i : path) iface = iface ? iface->child(i) : nullptr;
  return iface ? QAccessible::uniqueId(iface) : 0u;
}

// True while the id is still registered with Qt's accessibility layer.
bool AccessibleObjectAlive(unsigned id) { return QAccessible::accessibleInterface(id) != nullptr; }

int AccessibleChildCount(Window& window) {
  WindowWidget* widget = WindowAccess::Widget(window);
  QAccessibleInterface* iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  return iface ? iface->childCount() : 0;
}

AccessibleEventLog::AccessibleEventLog() {
  // Only the first log installs the observer. Later logs just join g_logs.
  if (g_logs.empty()) {
    SetAccessibleEventObserver(&Record);
  }
  g_logs.push_back(this);
}

AccessibleEventLog::~AccessibleEventLog() {
  // Removes this log, and uninstalls the observer once no log is left.
  std::erase(g_logs, this);
  if (g_logs.empty()) {
    SetAccessibleEventObserver(nullptr);
  }
}

}  // namespace platform::testing
