#pragma once
#include <cmath>
#include <cstdint>

// The oscillators the effects and the music are made of, written once so both sound alike and
// the effects keep their recorded samples to the bit.
namespace engine::waveforms {

inline constexpr double kTau = 6.283185307179586;

// Our own generator, so every platform makes the same noise.
inline float noise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

inline double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Softens the step of a hard edge over one sample period, so high notes do not alias harshly.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// fmod(x, 1.0) for x in [0, 2), to the same bits: x - 1.0 is exact there.
inline double wrap(double x) { return x < 1.0 ? x : x - 1.0; }

inline double pulse(double phase, double duty, double dt) {
    double v = phase < duty ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    v -= polyBlep(wrap(phase - duty + 1.0), dt);
    return v - (2.0 * duty - 1.0);  // no offset for narrow pulses
}

enum class Wave { Sine, Triangle, Square, Pulse, Saw };

// One sample at `phase` in [0, 1) of a wave advancing `dt` cycles a sample.
inline double oscillator(Wave w, double phase, double dt) {
    switch (w) {
        case Wave::Sine: return std::sin(kTau * phase);
        case Wave::Triangle: return 4.0 * std::fabs(phase - 0.5) - 1.0;
        case Wave::Square: return pulse(phase, 0.5, dt);
        case Wave::Pulse: return 0.8 * pulse(phase, 0.25, dt);
        case Wave::Saw: return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    }
    return 0.0;
}

}  // namespace engine::waveforms
