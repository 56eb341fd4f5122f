// The trigger screens on the simulated keyboard with the fake clock,
// scripted message boxes and the pictures of the resource library.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/vell_app.h"
#include "app/trigger/dialog_trigger.h"
#include "app/trigger/dialog_trigger_set.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "tests/app/screen_test_base.h"

namespace triggertest {

namespace t = platform::testing;

// Point inside a rectangle, a few pixels off its top left corner.
inline POINT Inside(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

template <typename Screen>
const SkinItem& ItemOf(Screen& screen, int id) {
  const SkinItem* item = screen.FindItem(id);
  EXPECT_NE(item, nullptr) << "no item " << id;
  static const SkinItem kNone;
  return item ? *item : kNone;
}

// Runs `screen` modally and calls `act` on it once it shows; the modal
// result. A screen that never shows, or no act, ends it with -2.
template <typename Screen>
int RunShown(Screen& screen, const std::function<void(Screen&)>& act) {
  t::RunSoon([&screen, act] {
    if (t::PumpUntil([&] { return screen.IsWindowVisible(); }, 10000) && act) {
      act(screen);
    } else {
      screen.EndDialog(-2);
    }
  });
  return screen.DoModal();
}

class TestEditor : public VellDialogTriggerSet {
 public:
  using VellDialogTriggerSet::OnCancel;
};

class TestTrigger : public VellDialogTrigger {
 public:
  // Answers the editor without running it; null runs the real editor and
  // calls inEditor on it once it shows.
  std::function<int()> answerEditor;
  std::function<void(TestEditor&)> inEditor;
  // Answers the travel monitor; null runs the real one and closes it.
  std::function<int()> answerTrack = [] { return IDCANCEL; };
  // Answers the transfer jobs; null runs the progress dialog.
  std::function<int(int)> answerJob;
  int editorRuns = 0;
  int trackRuns = 0;

  const SkinItem& Item(int id) { return ItemOf(*this, id); }
  const SkinItem& Key(int keyIndex) { return Item(ITEM_KEY_BASE + keyIndex); }
  POINT Centre(int id) { return Inside(Item(id).m_rect); }

 protected:
  int RunEditor() override {
    ++editorRuns;
    if (answerEditor) return answerEditor();
    TestEditor dlg;
    return RunShown(dlg, inEditor);
  }
  int RunJob(int job) override { return answerJob ? answerJob(job) : VellDialogTrigger::RunJob(job); }
  int RunTrack() override {
    ++trackRuns;
    return answerTrack ? answerTrack() : VellDialogTrigger::RunTrack();
  }
};

class TriggerTest : public apptest::ScreenTestBase {
 protected:
  ~TriggerTest() override { dlg.reset(); }

  // Opens a fresh keyboard of the type in place of the one before.
  void Replug(int deviceType) {
    if (keyboard) {
      theAppData.m_hwi.__closeDev();
      system.Remove(keyboard);
    }
    keyboard = Open(deviceType);
  }

  // Opens a keyboard of the type and shows the trigger screen on it.
  bool Start(int deviceType = 1, float scale = 1.0f, const char* language = "en-US") {
    dlg.reset();
    Replug(deviceType);
    theApp.LoadSkins(deviceType);
    theAppData.m_fScale = scale;
    theAppData.m_strLanguage = language;
    dlg = std::make_unique<TestTrigger>();
    return t::Show(*dlg);
  }

  void Click(int id) { t::LeftClick(*dlg, dlg->Centre(id)); }
  void ClickKey(int keyIndex) { Click(ITEM_KEY_BASE + keyIndex); }

  std::shared_ptr<sim::SimKeyboard> keyboard;
  std::unique_ptr<TestTrigger> dlg;
};

}  // namespace triggertest
