#pragma once

// How many times its own time a test's wait may take: the environment's
// ZUVIEW_TEST_TIME_FACTOR, or the build's when the environment names none
// (CTest gives the smoke tests the build's; a test program started by hand
// takes the build's too). A whole number of 1 or more: the one figure to
// raise on a machine that is busy with other work.
int TestTimeFactor();
