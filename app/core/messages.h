// Message-box texts that several screens share: the program's caption on the
// boxes a screen captions itself, and what a job that did not complete says.
// A screen's own texts (its "done" words, its questions) stay with the screen.
#pragma once

inline constexpr char16_t MESSAGE_CAPTION[] = u"Korvane";
inline constexpr char16_t MESSAGE_FAILED[] = u"Failed!";
