// Key-mapping screens on the simulated keyboard, headless, with scripted
// dialogs and menus and the fake clock: the pictures of the resource library,
// the shared fonts and a modal run driven from inside.
#pragma once

#include <functional>
#include <memory>

#include "app/core/vell_app.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "tests/app/AppFixture.h"

namespace keymaptest {

namespace t = platform::testing;

inline POINT CentreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class KeymapTest : public apptest::AppDataTest {
 protected:
  KeymapTest() : services_scope_(services) {
    t::EnsureApplication();
    // Posted messages and paints still run while a screen pumps.
    services.SetPassThrough(&platform::DesktopServices());
    theApp.LoadSkins(1);
    theApp.CreateBrushAndFonts();
    theAppData.m_fScale = 1.0f;
  }
  ~KeymapTest() override {
    theApp.ReleaseSkins();
    theAppData.m_fScale = 0.0f;
    platform::ResetQuit();
  }

  // Runs the screen modally and plays `steps` once it shows; the steps end
  // it. A screen still open after ten seconds is ended with -2, so that a
  // failing test never hangs.
  static int RunModal(platform::Window& screen, std::function<void()> steps) {
    auto open = std::make_shared<bool>(true);
    t::RunSoon([&screen, steps] {
      if (t::PumpUntil([&] { return screen.IsWindowVisible(); }, 10000)) steps();
    });
    t::RunSoon([&screen, open] { if (*open) screen.EndDialog(-2); }, 10000);
    const int result = screen.DoModal();
    *open = false;
    return result;
  }

  // A double click as a real queue holds it: the first release waits for a
  // double click, which comes with its own release queued behind it.
  static void QueuedDoubleClick(platform::Window& screen, POINT client) {
    t::RunSoon([&screen, client] { t::DoubleClickEvent(screen, client); });
    t::RunSoon([&screen, client] { t::LeftUp(screen, client); });
    t::LeftClick(screen, client);
  }

  platform::ScriptedServices services;

 private:
  platform::ScopedServices services_scope_;
};

}  // namespace keymaptest
