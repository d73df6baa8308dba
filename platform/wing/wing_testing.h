// Test switches of the WinG surface.
#pragma once

namespace platform::wing {

enum class Recommendation { TopDown, BottomUp, Fail };

// What WinGRecommendDIBFormat answers from now on (TopDown at start-up).
void SetRecommendationForTesting(Recommendation recommendation);

}  // namespace platform::wing
