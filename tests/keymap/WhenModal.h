// Driving a screen that another screen runs modally from inside a handler
// (the virtual keyboard from a click on the key-settings screen, say): the
// test arms an action, then makes the click; the action runs on the new
// screen once it shows.
#pragma once

#include <functional>
#include <memory>

#include "platform/testing/harness.h"

namespace keymaptest {

template <typename Screen>
struct ModalAction {
  std::function<void(Screen&)> act;
  int triesLeft = 0;  // 1 ms polls left
  bool done = false;
  std::function<void()> poll;
};

// Looks for a visible modal screen of type Screen from the event loop (a
// click's own wait may run in between) for at least `timeoutMs` and runs
// `act` on it once. Keep the result until the click returns; `done` then
// says whether it ran.
template <typename Screen>
std::shared_ptr<ModalAction<Screen>> WhenModal(std::function<void(Screen&)> act, int timeoutMs = 5000) {
  auto action = std::make_shared<ModalAction<Screen>>();
  action->act = std::move(act);
  action->triesLeft = timeoutMs;
  action->poll = [weak = std::weak_ptr<ModalAction<Screen>>(action)] {
    auto a = weak.lock();
    if (!a || a->done) return;
    auto* screen = dynamic_cast<Screen*>(platform::testing::ModalWindow());
    if (!screen || !screen->IsWindowVisible()) {
      if (--a->triesLeft > 0) platform::testing::RunSoon(a->poll, 1);
      return;
    }
    a->done = true;
    a->act(*screen);
  };
  platform::testing::RunSoon(action->poll, 1);
  return action;
}

}  // namespace keymaptest
