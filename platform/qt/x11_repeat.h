// Inside the platform only: how the X server reports a held key to this
// program.
#pragma once

namespace platform {

// Under X11 a held key normally repeats as a release and a press, which the
// toolkit marks as auto-repeat only when it finds the press already queued
// behind the release; otherwise the pair passes as a real release and a
// fresh press. Asked for it, the server repeats the press alone, as a held
// key does elsewhere. Nothing happens on another window system.
void SetPressOnlyRepeat(bool on);

}  // namespace platform
