#include "engine/audio/SynthesizedClips.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/audio/Waveforms.h"

namespace engine {

namespace {

using waveforms::midi;
using waveforms::noise;
using waveforms::oscillator;
using waveforms::polyBlep;
using waveforms::pulse;
using waveforms::Wave;

constexpr int kRate = 44100;
constexpr double kTau = waveforms::kTau;
constexpr double kPi = kTau / 2.0;

using Buffer = std::vector<float>;

Buffer silence(double seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate + 0.5), 0.0f); }
double timeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Advances a phase in [0, 1) by one sample of `freq`; frequency changes stay continuous.
double advance(double& phase, double freq) {
    const double dt = freq / kRate;
    phase += dt;
    phase -= std::floor(phase);
    return dt;
}

struct Note {
    double start;
    double length;
    int pitch;  // MIDI number
    Wave wave = Wave::Pulse;
    float amp = 0.5f;
    double attack = 0.004;
    double decay = 0.15;   // time constant of the fall from the peak to the sustain level
    double sustain = 0.55;
    double release = 0.03;  // fade to silence at the end of the note
    double vibrato = 0.0;   // depth as a fraction of the pitch
    double vibratoDelay = 0.12;
};

// exp(-t / decay) at each sample from a note's start. The notes of a clip share a few time
// constants, so each curve is worked out once per clip and reused, to the same bits.
class Falls {
public:
    const std::vector<double>& of(double decay, std::size_t count) {
        auto it = std::find_if(curves_.begin(), curves_.end(), [&](const auto& c) { return c.first == decay; });
        if (it == curves_.end()) it = curves_.insert(curves_.end(), {decay, {}});
        std::vector<double>& curve = it->second;
        for (std::size_t k = curve.size(); k < count; ++k) curve.push_back(std::exp(-timeOf(k) / decay));
        return curve;
    }

private:
    std::vector<std::pair<double, std::vector<double>>> curves_;
};

void addNote(Buffer& b, Falls& falls, const Note& n) {
    const auto first = static_cast<std::size_t>(n.start * kRate);
    const auto count = first < b.size() ? std::min(static_cast<std::size_t>(n.length * kRate), b.size() - first) : 0;
    const double base = midi(n.pitch);
    const std::vector<double>& fall = falls.of(n.decay, count);
    double phase = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double t = timeOf(k);
        double env = std::min(1.0, t / n.attack) * (n.sustain + (1.0 - n.sustain) * fall[k]);
        const double tail = n.length - n.release;
        if (t > tail) env *= 0.5 * (1.0 + std::cos(kPi * (t - tail) / n.release));
        // Without vibrato the wobble is a signed zero, and the pitch exactly `base`.
        const double wobble =
            n.vibrato == 0.0 ? 0.0 : n.vibrato * smoothstep(n.vibratoDelay, n.vibratoDelay + 0.15, t) * std::sin(kTau * 5.5 * t);
        const double p = phase;
        const double dt = advance(phase, base * (1.0 + wobble));
        b[first + k] += static_cast<float>(n.amp * env * oscillator(n.wave, p, dt));
    }
}

// One-pole low-pass.
void lowpass(Buffer& b, double cutoff) {
    const double a = 1.0 - std::exp(-kTau * cutoff / kRate);
    double y = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        y += a * (b[i] - y);
        b[i] = static_cast<float>(y);
    }
}

// Short raised-cosine fades at both ends (no click when a voice starts or stops), then the
// clip is scaled to its peak so that levels sit well together in the mix.
AudioClip finish(std::string name, Buffer b, float peak) {
    const auto fadeIn = std::min<std::size_t>(b.size() / 2, kRate * 15 / 10000);  // 1.5 ms
    const auto fadeOut = std::min<std::size_t>(b.size() / 2, kRate * 6 / 1000);   // 6 ms
    for (std::size_t i = 0; i < fadeIn; ++i)
        b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeIn)));
    for (std::size_t i = 0; i < fadeOut; ++i) {
        const std::size_t at = b.size() - 1 - i;
        b[at] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeOut)));
    }
    float top = 0.0f;
    for (float s : b) top = std::max(top, std::fabs(s));
    if (top > 0.0f)
        for (float& s : b) s *= peak / top;
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kRate;
    clip.samples = std::move(b);
    return clip;
}

// A laser blip: a square falling fast in pitch, with a sine under it for body.
AudioClip shot() {
    Buffer b = silence(0.17);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double p = phase;
        const double dt = advance(phase, 180.0 + 1500.0 * std::exp(-t / 0.035));
        const double v = 0.6 * pulse(p, 0.5, dt) + 0.4 * std::sin(kTau * p);
        b[i] = static_cast<float>(v * std::exp(-t / 0.06));
    }
    lowpass(b, 7000.0);
    return finish("shot", std::move(b), 0.45f);
}

// A noise burst whose filter closes as it fades, over a low thump.
AudioClip explosion() {
    Buffer b = silence(1.2);
    std::uint32_t seed = 0x9E3779B9u;
    double y1 = 0.0, y2 = 0.0, thump = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double fc = 120.0 + 3200.0 * std::exp(-t / 0.18);
        const double a = 1.0 - std::exp(-kTau * fc / kRate);
        y1 += a * (noise(seed) - y1);
        y2 += a * (y1 - y2);
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.32);
        const double p = thump;
        advance(thump, 38.0 + 110.0 * std::exp(-t / 0.08));
        const double boom = std::sin(kTau * p) * std::exp(-t / 0.12);
        b[i] = static_cast<float>(2.2 * y2 * env + 0.7 * boom);
    }
    return finish("explosion", std::move(b), 0.9f);
}

// Four rising notes of a major chord, the last one left to ring.
AudioClip pickup() {
    Buffer b = silence(0.4);
    Falls falls;
    const int notes[] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) {
        const bool last = k == 3;
        addNote(b, falls, {.start = 0.055 * k, .length = last ? 0.225 : 0.09, .pitch = notes[k], .decay = 0.06, .sustain = 0.3});
    }
    addNote(b, falls, {.start = 0.165, .length = 0.225, .pitch = 108, .wave = Wave::Sine, .amp = 0.2f, .decay = 0.05, .sustain = 0.2});
    return finish("pickup", std::move(b), 0.6f);
}

// Hi-lo siren: two tones that glide into each other, with a detuned twin for width.
AudioClip alert() {
    Buffer b = silence(1.6);
    const double hi = midi(83), lo = midi(78);
    const double glide = 1.0 - std::exp(-1.0 / (0.008 * kRate));
    double f = hi, pa = 0.0, pb = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const bool high = static_cast<int>(t / 0.2) % 2 == 0;
        f += ((high ? hi : lo) - f) * glide;
        const double a0 = pa, b0 = pb;
        const double da = advance(pa, f);
        const double db = advance(pb, f * 1.005);
        const double v = 0.5 * oscillator(Wave::Saw, a0, da) + 0.5 * pulse(b0, 0.5, db);
        const double env = smoothstep(0.0, 0.015, t) * (1.0 - smoothstep(1.52, 1.6, t));
        b[i] = static_cast<float>(v * env);
    }
    lowpass(b, 3500.0);
    return finish("alert", std::move(b), 0.7f);
}

// Three quick steps up to a held chord.
AudioClip waveFanfare() {
    Buffer b = silence(0.85);
    Falls falls;
    const int run[] = {79, 84, 88};
    for (int k = 0; k < 3; ++k) addNote(b, falls, {.start = 0.09 * k, .length = 0.085, .pitch = run[k], .wave = Wave::Square, .amp = 0.45f});
    addNote(b, falls, {.start = 0.27, .length = 0.58, .pitch = 91, .wave = Wave::Square, .amp = 0.45f, .decay = 0.3, .sustain = 0.6,
                .release = 0.12, .vibrato = 0.006});
    addNote(b, falls, {.start = 0.27, .length = 0.58, .pitch = 88, .wave = Wave::Pulse, .amp = 0.25f, .decay = 0.3, .release = 0.12});
    addNote(b, falls, {.start = 0.27, .length = 0.58, .pitch = 60, .wave = Wave::Triangle, .amp = 0.5f, .decay = 0.3, .release = 0.12});
    lowpass(b, 5000.0);
    return finish("wave", std::move(b), 0.75f);
}

// A short tick: a falling sine and a breath of noise.
AudioClip click() {
    Buffer b = silence(0.035);
    std::uint32_t seed = 0x1234567u;
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double p = phase;
        advance(phase, 1200.0 + 600.0 * std::exp(-t / 0.004));
        b[i] = static_cast<float>(std::sin(kTau * p) * std::exp(-t / 0.006) + 0.4 * noise(seed) * std::exp(-t / 0.002));
    }
    lowpass(b, 6000.0);
    return finish("click", std::move(b), 0.5f);
}

// A whoosh: a band of noise climbing in pitch over a low engine tone.
AudioClip rocket() {
    Buffer b = silence(0.8);
    std::uint32_t seed = 0xC0FFEEu;
    double hiLp = 0.0, loLp = 0.0, hum = 0.0, humLp = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double fc = 600.0 + 2400.0 * t / 0.8;
        const double ah = 1.0 - std::exp(-kTau * fc / kRate);
        const double al = 1.0 - std::exp(-kTau * fc * 0.25 / kRate);
        const double n = noise(seed);
        hiLp += ah * (n - hiLp);
        loLp += al * (n - loLp);
        const double p = hum;
        const double dt = advance(hum, 70.0 + 50.0 * t);
        humLp += 0.05 * (oscillator(Wave::Saw, p, dt) - humLp);
        const double env = smoothstep(0.0, 0.06, t) * (t < 0.25 ? 1.0 : std::exp(-(t - 0.25) / 0.18));
        b[i] = static_cast<float>((1.6 * (hiLp - loLp) + 0.5 * humLp) * env);
    }
    return finish("rocket", std::move(b), 0.65f);
}

// A dull knock: a noise tick over a square dropping in pitch.
AudioClip hit() {
    Buffer b = silence(0.2);
    std::uint32_t seed = 0xBADA55u;
    double phase = 0.0, lp = 0.0;
    const double a = 1.0 - std::exp(-kTau * 2500.0 / kRate);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        lp += a * (noise(seed) - lp);
        const double p = phase;
        const double dt = advance(phase, 90.0 + 320.0 * std::exp(-t / 0.03));
        b[i] = static_cast<float>(1.5 * lp * std::exp(-t / 0.025) + 0.6 * pulse(p, 0.5, dt) * std::exp(-t / 0.05));
    }
    lowpass(b, 5000.0);
    return finish("hit", std::move(b), 0.7f);
}

// Up the major chord, a step back, and a held C with its chord and bass.
AudioClip victory() {
    Buffer b = silence(1.5);
    Falls falls;
    const Note melody[] = {
        {.start = 0.00, .length = 0.12, .pitch = 72}, {.start = 0.12, .length = 0.12, .pitch = 76},
        {.start = 0.24, .length = 0.12, .pitch = 79}, {.start = 0.36, .length = 0.24, .pitch = 84},
        {.start = 0.62, .length = 0.13, .pitch = 79},
    };
    for (const Note& n : melody) addNote(b, falls, n);
    addNote(b, falls, {.start = 0.76, .length = 0.74, .pitch = 84, .decay = 0.4, .sustain = 0.5, .release = 0.2, .vibrato = 0.007});
    for (int p : {76, 79})
        addNote(b, falls, {.start = 0.76, .length = 0.74, .pitch = p, .wave = Wave::Triangle, .amp = 0.35f, .decay = 0.4, .release = 0.2});
    addNote(b, falls, {.start = 0.0, .length = 0.36, .pitch = 48, .wave = Wave::Triangle, .amp = 0.6f, .decay = 0.3});
    addNote(b, falls, {.start = 0.36, .length = 0.4, .pitch = 55, .wave = Wave::Triangle, .amp = 0.6f, .decay = 0.3});
    addNote(b, falls, {.start = 0.76, .length = 0.74, .pitch = 48, .wave = Wave::Triangle, .amp = 0.6f, .decay = 0.4, .release = 0.2});
    lowpass(b, 6000.0);
    return finish("victory", std::move(b), 0.8f);
}

// Falling by half steps to a long, wavering last note.
AudioClip gameOver() {
    Buffer b = silence(1.95);
    Falls falls;
    const int steps[] = {67, 66, 65};
    for (int k = 0; k < 3; ++k) {
        addNote(b, falls, {.start = 0.34 * k, .length = 0.32, .pitch = steps[k], .wave = Wave::Square, .amp = 0.45f, .decay = 0.3, .sustain = 0.7});
        addNote(b, falls, {.start = 0.34 * k, .length = 0.32, .pitch = steps[k] - 12, .wave = Wave::Triangle, .amp = 0.5f, .decay = 0.3, .sustain = 0.7});
    }
    addNote(b, falls, {.start = 1.02, .length = 0.93, .pitch = 64, .wave = Wave::Square, .amp = 0.45f, .decay = 0.5, .sustain = 0.5,
                .release = 0.3, .vibrato = 0.012, .vibratoDelay = 0.2});
    addNote(b, falls, {.start = 1.02, .length = 0.93, .pitch = 52, .wave = Wave::Triangle, .amp = 0.5f, .decay = 0.5, .sustain = 0.5, .release = 0.3});
    lowpass(b, 3000.0);
    return finish("gameover", std::move(b), 0.75f);
}

using Maker = AudioClip (*)();
const std::pair<const char*, Maker> kClips[] = {
    {"shot", shot},     {"explosion", explosion}, {"pickup", pickup}, {"alert", alert},     {"wave", waveFanfare},
    {"click", click},   {"rocket", rocket},       {"hit", hit},       {"victory", victory}, {"gameover", gameOver},
};

}  // namespace

const std::vector<std::string>& synthesizedClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : kClips) out.emplace_back(name);
        return out;
    }();
    return names;
}

AudioClip synthesizeClip(const std::string& name) {
    for (const auto& [n, make] : kClips)
        if (name == n) return make();
    AudioClip none;
    none.name = name;
    return none;
}

namespace {

// The clips of the process, made once by a worker started with the first runtime, so that
// start-up does not wait for them. Whoever needs a clip first makes it: the worker, or a
// caller that gets there before it (who then waits only for a clip already in the making).
class ClipBank {
public:
    static constexpr std::size_t kCount = std::size(kClips);

    ClipBank() {
#if !SHOOTER_SINGLE_THREADED
        worker_ = std::thread([this] { work(); });
#endif
    }
    ~ClipBank() { stop(); }
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    std::shared_ptr<const AudioClip> get(std::size_t i) {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return state_[i] != State::Making; });
        if (state_[i] == State::Made) return clips_[i];
        state_[i] = State::Making;
        lock.unlock();
        std::shared_ptr<const AudioClip> clip;
        try {
            clip = std::make_shared<const AudioClip>(kClips[i].second());
        } catch (...) {
            // Out of memory: the next caller tries again rather than waiting forever.
            lock.lock();
            state_[i] = State::Waiting;
            cv_.notify_all();
            throw;
        }
        lock.lock();
        clips_[i] = clip;
        state_[i] = State::Made;
        cv_.notify_all();
        return clip;
    }

    // Ends the worker after the clip it is making; any clip not made by then is made on demand.
    void stop() {
        stopping_ = true;
        if (worker_.joinable()) worker_.join();
    }

private:
    enum class State { Waiting, Making, Made };

    void work() {
        try {
            for (std::size_t i = 0; i < kCount && !stopping_; ++i) get(i);
        } catch (...) {
            // Left to be made on demand, where the failure reaches someone who can report it.
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::array<State, kCount> state_{};
    std::array<std::shared_ptr<const AudioClip>, kCount> clips_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;  // none in a build without threads: every clip is made on demand
};

std::shared_ptr<ClipBank> sharedBank() {
    // Static initialisation is thread-safe. At exit the worker is joined; systems still alive
    // then keep the bank, and make any missing clip themselves.
    static const struct Holder {
        std::shared_ptr<ClipBank> bank = std::make_shared<ClipBank>();
        ~Holder() { bank->stop(); }
    } holder;
    return holder.bank;
}

}  // namespace

void addSynthesizedClips(AudioSystem& audio) {
    const std::shared_ptr<ClipBank> bank = sharedBank();
    for (std::size_t i = 0; i < ClipBank::kCount; ++i) audio.addClip(kClips[i].first, [bank, i] { return bank->get(i); });
}

}  // namespace engine
