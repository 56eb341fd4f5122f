#include "app/program/korvane_start.h"

#include <cstdio>

#include "app/core/manual.h"
#include "app/main/vell_dlg.h"
#include "platform/single_instance.h"

int RunAsOnlyKorvane(const std::function<int()>& run) {
  platform::SingleInstance place(platform::UserRuntimeDir(KORVANE_INSTANCE_NAME), KORVANE_INSTANCE_NAME);
  switch (place.GetRole()) {
    case platform::SingleInstance::Role::Another:
      if (!place.Asked()) std::fputs("korvane: another korvane runs but could not be reached; it was not shown\n", stderr);
      return 0;
    case platform::SingleInstance::Role::Unguarded:
      std::fputs("korvane: no usable runtime folder; not checking for another running korvane\n", stderr);
      break;
    case platform::SingleInstance::Role::First:
      if (!place.Listening()) {
        std::fputs("korvane: no socket could be made in the runtime folder; a later start cannot reach this one\n",
                   stderr);
      }
      place.OnShowRequest(BringMainWindowToFront);
      break;
  }
  return run();
}

std::string KorvaneHelpText() {
  return "Usage: korvane [--help | --version]\n"
         "Configures a plugged-in Korvane keyboard: key assignments on two layers,\n"
         "colours, trigger values, profiles and firmware.\n"
         "A second start while korvane runs brings its window to the front and ends.\n"
         "\n"
         "  --help     show this text and end\n"
         "  --version  show the version and end\n"
         "\n"
         "Manual: " +
         ManualPath() + "\n";
}
