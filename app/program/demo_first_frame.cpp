/*
 * Swaps in a main window that, at its first paint, asks to end once its loop is idle; a file-scope
 * flag records that the paint came and gives the exit status.
 */
#include "app/program/demo_first_frame.h"

#include <cstdlib>
#include <memory>

#include "app/core/vell_app.h"
#include "app/main/vell_dlg.h"

namespace {

bool g_painted = false;

class FirstFrameDlg : public CVellDlg {
 protected:
  void OnPaint(platform::Painter& painter) override {
    CVellDlg::OnPaint(painter);
    if (g_painted) return;
    g_painted = true;
    // Not from inside the paint: the window ends once its loop is back.
    RunWhenIdle([this] { EndDialog(IDCANCEL); });
  }
};

}  // namespace

bool DemoEndsAfterFirstFrame() {
  const char* value = std::getenv(DEMO_FIRST_FRAME_VARIABLE);
  return value && *value;
}

int RunKorvaneToFirstFrame() {
  theApp.m_mainWindowFactory = [] { return std::make_unique<FirstFrameDlg>(); };
  theApp.InitInstance();
  // 1 when start-up returned without the window ever painting.
  return g_painted ? 0 : 1;
}
