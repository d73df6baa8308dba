// Looks into a modal dialog while its loop runs: a probe is a piece of test
// code run from a task timer at a virtual time, after the scripted input due
// before it has been handled.  A probe may check the dialog, script more
// input and schedule the next probe; that is how a test walks through a
// dialog step by step without leaving DialogBox.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"

namespace gourdlight::testing {

// Runs `probe` once, about `afterMs` virtual milliseconds from now.
void Probe(std::uint32_t afterMs, std::function<void()> probe);

// Forgets probes that have not run (call between tests).
void ForgetProbes();

// The centre of a window in screen coordinates, where a click lands on it.
POINT CentreOf(HWND window);

}  // namespace gourdlight::testing
