// Inside the platform only: a window that is a modal dialog of the window it
// is transient for, said where the toolkit cannot say it. GNOME Shell on
// Wayland centres a window over its parent only when it knows it as a
// dialog, and the toolkit's Wayland shell has no word for that; GNOME's
// gtk_shell1 protocol has (set_modal). Elsewhere (X11, where the toolkit
// sets the dialog type itself, and compositors without gtk_shell1) nothing
// is done.
#pragma once

class QWidget;

namespace platform {

// Marks `dialog`, a window transient for its owner and about to show
// modally, as its owner's modal dialog. The mark goes out once the window
// system has made the toplevel and before its first picture, since the
// compositor places a window as it first maps it.
void MarkModalDialog(QWidget& dialog);

}  // namespace platform
