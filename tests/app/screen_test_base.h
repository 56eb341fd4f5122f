// What every screen test shares: the application data on a simulated
// keyboard (AppDataTest), scripted message boxes and dialogs that pass the
// rest to the desktop, the shared fonts, and after the test no pictures, no
// scale and no quit left behind. A screen's own fixture adds its screen.
#pragma once

#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "platform/window.h"
#include "tests/app/app_fixture.h"

namespace apptest {

class ScreenTestBase : public AppDataTest {
 protected:
  ScreenTestBase() : services_scope_(services) {
    platform::testing::EnsureApplication();
    platform::ResetQuit();
    // Posted messages and paints still run while a screen pumps.
    services.SetPassThrough(&platform::DesktopServices());
    theApp.CreateBrushAndFonts();
  }
  // Runs after the screen fixture's own destructor has closed its screen.
  ~ScreenTestBase() override {
    theApp.ReleaseSkins();
    theAppData.m_fScale = 0.0f;
    platform::ResetQuit();
  }

  // The texts of the message boxes shown so far, in order.
  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> out;
    for (const auto& box : services.MessageBoxes()) out.push_back(box.text);
    return out;
  }

  platform::ScriptedServices services;

 private:
  platform::ScopedServices services_scope_;
};

}  // namespace apptest
