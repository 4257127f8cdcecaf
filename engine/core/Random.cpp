#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::reseed(std::uint64_t seed) {
    for (auto& s : s_) s = splitmix(seed);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(next() % span));
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        // One draw per statement, so every compiler draws in the same order; z first keeps the
        // games recorded before.
        const float z = range(-1.0f, 1.0f);
        const float y = range(-1.0f, 1.0f);
        const float x = range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace engine
