/*
 * Uses a per-user SingleInstance place to decide whether this start runs the program or hands its
 * file to one already running, and reports on stderr each way that check falls short. The file is
 * resolved before the place is made because that place sends it on. A first instance registers a
 * show-request handler, then opens its own file and runs.
 */
#include "app/program/korvane_start.h"

#include <cstdio>

#include "app/core/manual.h"
#include "app/main/vell_dlg.h"
#include "platform/core/codepage.h"
#include "platform/single_instance.h"

int RunAsOnlyKorvane(const std::function<int()>& run, const std::string& file) {
  // Absolute and resolved: the running program's working folder is another.
  int handedError = 0;
  // An empty file skips resolving. A failed resolve leaves handed empty, with the error in
  // handedError for the message below.
  const std::string handed = file.empty() ? file : platform::HandedFileOf(file, &handedError);
  platform::SingleInstance place(platform::UserRuntimeDir(KORVANE_INSTANCE_NAME), KORVANE_INSTANCE_NAME, handed);
  switch (place.GetRole()) {
    case platform::SingleInstance::Role::Another:
      if (!place.Asked()) std::fputs("korvane: another korvane runs but could not be reached; it was not shown\n", stderr);
      // A file was named but could not be resolved, so none was sent.
      if (handed.empty() && !file.empty()) {
        std::fputs(("korvane: cannot hand " + file + " on to the running korvane: " +
                    platform::SystemErrorText(handedError) + "\n")
                       .c_str(),
                   stderr);
      }
      // Ends with 0 without calling run, even when the other could not be reached.
      return 0;
    case platform::SingleInstance::Role::Unguarded:
      // Runs anyway, with no guard against a second copy.
      std::fputs("korvane: no usable runtime folder; not checking for another running korvane\n", stderr);
      break;
    case platform::SingleInstance::Role::First:
      if (!place.Listening()) {
        std::fputs("korvane: no socket could be made in the runtime folder; a later start cannot reach this one\n",
                   stderr);
      }
      // An empty string from a later start means it named no file.
      place.OnShowRequest([](const std::string& later) {
        BringMainWindowToFront();
        if (!later.empty()) OpenProfileInMainWindow(platform::PathToWide(later));
      });
      break;
  }
  // Reached only as the running program: opens the resolved path, or the file as typed when
  // resolving failed.
  if (!file.empty()) OpenProfileInMainWindow(platform::PathToWide(handed.empty() ? file : handed));
  return run();
}

std::string KorvaneHelpText() {
  return "Usage: korvane [--help | --version | FILE]\n"
         "Configures a plugged-in Korvane keyboard: key assignments on two layers,\n"
         "colours, trigger values, profiles and firmware.\n"
         "FILE, a profile (.pro), is opened once the keyboard is found and the window\n"
         "shows, as its Open button opens one: nothing is written to the keyboard.\n"
         "A second start while korvane runs brings its window to the front and ends;\n"
         "given a FILE, it has the running korvane open it.\n"
         "\n"
         "  --help     show this text and end\n"
         "  --version  show the version and end\n"
         "  --         end the options: a FILE that begins with '-' comes after it\n"
         "\n"
         "Manual: " +
         ManualFolder() + "\n";
}
