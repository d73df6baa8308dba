// Counts the allocations made through operator new while counting is on.
// The counting operator new is defined once for the scene test program.
#pragma once

#include <cstddef>

namespace allocation_counter {

void Start();
// Stops counting and returns how many allocations were made since Start.
std::size_t Stop();

}  // namespace allocation_counter
