// Inside the platform only: the launcher's proof that the user asked for the
// program just now, which a later start brings to the first (single_instance.h).
// A window manager or compositor that guards the focus lets a window take it
// with that proof; without it a program in the background may only ask.
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace platform {

struct LaunchActivation {
  std::string activationToken;  // Wayland: an xdg-activation token
  std::string startupId;        // X11: a startup notification id, its time at its end ("..._TIME<ms>")
};

// Kept for the next window brought to the front (a window not yet shown
// comes forward later); a later one replaces it.
void HoldLaunchActivation(LaunchActivation activation);

// The message that ends the launcher's feedback for the startup id `id`
// ("remove: ID=<id>"): as the startup-notification format asks, a value
// with a space, '"' or '\' is quoted with '"', its '"' and '\' each after a
// '\'.
std::string StartupRemoveMessage(std::string_view id);

// Activates `window`, with the activation held, if any, used up: under
// Wayland the token is in the environment while the toolkit asks the
// compositor (it takes it from there), under EnvironmentLock, and gone
// again at once, so that no process started later inherits it; under X11 the request carries the
// startup id's time, and the launcher's feedback for that id ends.
void ActivateWindow(QWidget& window);

}  // namespace platform
