// Inside the platform only: the accessible objects of a WindowWidget and of
// the items its window draws (platform/accessible.h), made by one factory:
// a window's as the toolkit asks for it (it does as the window shows), an
// item's when an assistive technology first asks for it. The items are
// read only while one listens.
#pragma once

class QAccessibleEvent;

namespace platform {

class WindowWidget;

// Installs the factory once; every WindowWidget calls it as it is made.
void InstallAccessibleFactory();
// The window's look changed (an invalidation): its items may have too. Costs
// nothing but a mark.
void AccessibleStale(const WindowWidget* widget);
// After a repaint: what changed since the items were last read is told to
// assistive technology. Where none listens (the toolkit makes a window's
// object as it shows all the same), nothing is read until one asks.
void AccessibleRepainted(const WindowWidget* widget);
// The window said so itself (Window::AccessibleItemsChanged,
// Window::AccessibleFocusMoved).
void AccessibleChanged(const WindowWidget* widget);
void AccessibleFocus(const WindowWidget* widget, int id);
// The window itself took the keyboard focus (it opened, or a box or screen
// over it closed): the item it focuses is told as focused right after the
// window, its object made if an assistive technology listens.
void AccessibleFocusFollows(WindowWidget* widget);
// Tests: sees every event the items' objects send, also where no platform
// bridge takes them (the toolkit drops them then).
void SetAccessibleEventObserver(void (*observer)(QAccessibleEvent*));

}  // namespace platform
