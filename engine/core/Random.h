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
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4]{};
};

// Inline: every drifter draws several of these each frame.
inline std::uint64_t Random::next() {  // xoshiro256**
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

inline float Random::value() {
    // 24 bits over 2^24 - 1 steps, so that both 0 and 1 can come out.
    constexpr std::uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(static_cast<std::uint32_t>(next() >> 40)) / static_cast<float>(kMax);
}

inline float Random::range(float a, float b) {
    const float u = value();
    const float r = a + (b - a) * u;
    // Rounding may step just past an end; keep the result inside [min, max].
    const float lo = a < b ? a : b, hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

}  // namespace engine
