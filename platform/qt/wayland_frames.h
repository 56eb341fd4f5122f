// Inside the platform only. Qt 6.4's Wayland client lets go of a window's
// pending frame callback in two places that do not wait for each other: as
// the window hides (on the program's thread) and as the compositor answers
// it (on the toolkit's frame thread). A window hidden just as the answer
// comes has the callback destroyed twice, and the client library aborts the
// program. So our top-level windows hide only once their last frame has been
// answered: the answer then has nothing left to race with.
#pragma once

#include <QWidget>

namespace platform {

// Waits until the compositor has answered `window`'s last frame: a frame or
// so, at most half a second; at once where the toolkit is not on Wayland or
// the window is not shown.
void AwaitFrameAnswer(QWidget* window);

// A top-level widget that hides that way, whoever hides it (its own code, a
// dialog's answer, a menu's choice).
template <class Base>
class HidesAfterFrame : public Base {
 public:
  using Base::Base;
  void setVisible(bool visible) override {
    if (!visible && this->isVisible()) AwaitFrameAnswer(this);
    Base::setVisible(visible);
  }
};

}  // namespace platform
