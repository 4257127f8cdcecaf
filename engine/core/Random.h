#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

// Seedable randomness with its own generator, so a seed replays the same game on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // U(a, b): uniform between a and b, both ends possible, in either order.
    float range(float a, float b);
    // I(a, b): integer from a up to but not including b; a when the range is empty.
    int range(int a, int b);
    // Uniform in [0, 1].
    float value();
    // Uniform point inside the unit ball.
    glm::vec3 insideUnitSphere();
    std::uint64_t next();

private:
    std::uint64_t s_[4]{};
};

}  // namespace engine
