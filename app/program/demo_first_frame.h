// The demo's start check: with KORVANE_DEMO_EXIT_AFTER_FIRST_FRAME set (not
// empty), the demo ends once its main window has painted its first frame,
// and its exit status says whether one came. How a copy of the demo, an
// installed one say, is seen to start (packaging/check_install.sh).
#pragma once

inline constexpr char DEMO_FIRST_FRAME_VARIABLE[] = "KORVANE_DEMO_EXIT_AFTER_FIRST_FRAME";

bool DemoEndsAfterFirstFrame();
// The program with a main window that ends after its first frame: 0 when
// it painted one, 1 when none came.
int RunKorvaneToFirstFrame();
