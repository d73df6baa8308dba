// Test switches of the WinG surface.
#pragma once

#include <cstddef>

namespace platform::wing {

enum class Recommendation { TopDown, BottomUp, Fail };

// What WinGRecommendDIBFormat answers from now on (TopDown at start-up).
void SetRecommendationForTesting(Recommendation recommendation);

// How many surfaces the direct-write notes are kept for.
std::size_t WatchedSurfaceCountForTesting();

}  // namespace platform::wing
