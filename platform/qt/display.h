// What NoDisplayReason found, for the Application that starts the toolkit
// after it (platform/application.h).
#pragma once

namespace platform {

enum class DisplayFound {
  NotAsked,
  // Only a Wayland compositor takes a connection, and the toolkit was left
  // to choose: it is told to take Wayland, which it may not try on its own.
  WaylandAlone,
  Other,  // anything else: the toolkit chooses as ever
};
DisplayFound FoundDisplay();

}  // namespace platform
