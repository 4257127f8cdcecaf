#include "Assets/Scripts/Shared/Saturating.h"

#include <algorithm>
#include <climits>

namespace saturating {

int add(int a, long long b) {
    // b is clamped first, so that the sum itself cannot overflow a long long.
    const long long sum = static_cast<long long>(a) + std::clamp<long long>(b, INT_MIN * 2LL, INT_MAX * 2LL);
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace saturating
