/*
 * Synthesizes a score sample by sample. The constructor turns each instrument into per-sample
 * constants and gives it a fixed range of voices. render() then walks the score in blocks that
 * stop at step boundaries: it starts the notes due, ramps the layer gains, sums the active voices
 * into a dry and an echo buffer, and adds the result to the output. Voices, echo and filters keep
 * their state between blocks and over the loop point, so notes and repeats ring on when the score
 * starts again.
 */
#include "engine/audio/MusicTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Waveforms.h"

namespace engine {

namespace {

using waveforms::kTau;
using waveforms::noise;
constexpr std::size_t kBlock = 256;
constexpr double kLayerSeconds = 2.0;
// Below this a voice that has nothing left to hold is silent.
constexpr double kQuiet = 1e-4;

// The share of the distance to the input that a filter covers in one sample. The cutoff is capped
// at 0.45 of the sample rate.
double onePole(double cutoff) { return 1.0 - std::exp(-kTau * std::min(cutoff, 0.45 * MusicTrack::kRate) / MusicTrack::kRate); }

waveforms::Wave waveOf(MusicScore::Sound s) {
    switch (s) {
        case MusicScore::Sound::Sine: return waveforms::Wave::Sine;
        case MusicScore::Sound::Triangle: return waveforms::Wave::Triangle;
        case MusicScore::Sound::Pulse: return waveforms::Wave::Pulse;
        case MusicScore::Sound::Saw: return waveforms::Wave::Saw;
        // Drums land here as well, but renderVoice() builds them in cases of their own and never
        // reads their wave.
        default: return waveforms::Wave::Square;
    }
}

bool isDrum(MusicScore::Sound s) {
    return s == MusicScore::Sound::Kick || s == MusicScore::Sound::Snare || s == MusicScore::Sound::Hat;
}

}  // namespace

// An instrument in the units renderVoice() works in, so that no exp or pow for it is needed at
// each sample.
struct MusicTrack::Shape {
    MusicScore::Sound sound = MusicScore::Sound::Square;
    waveforms::Wave wave = waveforms::Wave::Square;  // of a tonal sound
    float gain = 0.0f;
    double attackStep = 1.0;  // level a sample
    double decayCoef = 0.0;   // kept of the distance to the sustain level each sample
    double sustain = 0.0;
    double releaseSamples = 1.0;
    double lowpass = 1.0;
    double detune = 0.0;  // frequency ratio of the second oscillator; 0 for none
    double vibrato = 0.0;
    float echo = 0.0f;
    int layer = 0;
};

// The state of one sounding note. A voice serves a single instrument for good, so its filter
// memories always suit the sound that uses them.
struct MusicTrack::Voice {
    enum class Stage { Attack, Decay, Release };
    bool active = false;
    Stage stage = Stage::Attack;
    double env = 0.0;
    double releaseStep = 0.0;
    std::size_t held = 0;  // samples until the release
    double freq = 0.0;
    double phase = 0.0, phase2 = 0.0;
    double lp = 0.0, lp2 = 0.0, hp = 0.0;
    double age = 0.0;    // samples since the note started
    double sweep = 1.0;  // the kick's fall in pitch, 1 at the start
    float velocity = 1.0f;
    std::uint64_t serial = 0;
    int instrument = 0;
};

MusicTrack::MusicTrack(std::shared_ptr<const MusicScore> score, int layers) : score_(std::move(score)) {
    const MusicScore& s = *score_;
    // A step is a quarter of a beat: at 120 bpm 0.125 s, which makes a loop of 128 steps 16 s
    // long. The floor on bpm keeps the division finite.
    samplesPerStep_ = kRate * 60.0 / (std::max(1.0, s.bpm) * 4.0);
    loopLength_ = stepStart(std::max(1, s.steps));
    // The same seed gives the same noise. One stream feeds both the starting phases and the drums,
    // so adding or dropping a draw changes all the noise after it.
    noise_ = s.seed * 2654435761u + 0x9E3779B9u;
    if (noise_ == 0) noise_ = 1;
    std::size_t voices = 0;
    for (const MusicScore::Instrument& in : s.instruments) {
        Shape sh;
        sh.sound = in.sound;
        sh.wave = waveOf(in.sound);
        sh.gain = in.gain;
        sh.attackStep = 1.0 / std::max(1.0, in.attack * kRate);
        // After `decay` seconds about 37% (1/e) of the distance to the sustain level is left.
        sh.decayCoef = std::exp(-1.0 / std::max(1.0, in.decay * kRate));
        // Drums fall all the way to silence, whatever sustain the score gives them.
        sh.sustain = isDrum(in.sound) ? 0.0 : std::clamp(in.sustain, 0.0, 1.0);
        sh.releaseSamples = std::max(1.0, in.release * kRate);
        sh.lowpass = onePole(in.cutoff);
        // 12 semitones give a ratio of 2. No detune is stored as 0 rather than 1, which lets
        // renderVoice() skip the second oscillator.
        sh.detune = in.detune == 0.0 ? 0.0 : std::pow(2.0, in.detune / 12.0);
        sh.vibrato = in.vibrato;
        sh.echo = in.echo;
        sh.layer = std::clamp(in.layer, 0, kMaxLayers - 1);
        shapes_.push_back(sh);
        firstVoice_.push_back(voices);
        voices += static_cast<std::size_t>(std::max(1, in.voices));
    }
    // The closing entry lets startNote() take a range as [i], [i + 1]. Instruments with 1, 3 and 2
    // voices give 0, 1, 4, 6, so the second one owns voices 1 to 3.
    firstVoice_.push_back(voices);
    voices_.resize(voices);
    // The length of the buffer is the echo's delay: 3 steps at 120 bpm are 0.375 s. It holds at
    // least one sample, because render() reads it at every sample.
    echo_.assign(std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(s.echoSteps * samplesPerStep_))), 0.0f);
    // A score that does not loop fades out over its last quarter or half a second, whichever is
    // shorter.
    tailFade_ = s.loops ? 0 : std::min<std::size_t>(loopLength_ / 4, kRate / 2);
    dry_.resize(kBlock);
    send_.resize(kBlock);
    for (auto& g : gains_) g.resize(kBlock);
    setLayers(layers);
}

MusicTrack::~MusicTrack() = default;

std::size_t MusicTrack::stepStart(int step) const {
    // Rounded from the step number rather than added up, so the error never grows: at 5512.5
    // samples a step, step 1 starts at 5513 and step 2 at 11025.
    return static_cast<std::size_t>(std::llround(static_cast<double>(step) * samplesPerStep_));
}

void MusicTrack::setLayers(int layers) {
    // Out-of-range requests are clamped to what the score has. Once rendering has started only
    // this target changes, and render() glides the gains to it.
    layers_ = std::clamp(layers, 1, std::clamp(score_->layers, 1, kMaxLayers));
    // Before the first sample the layers are simply there: the track's own fade brings them in.
    if (!started_)
        for (int l = 0; l < kMaxLayers; ++l) layerGain_[static_cast<std::size_t>(l)] = l < layers_ ? 1.0f : 0.0f;
}

// Starts a note on one of its instrument's own voices; a note that names no existing instrument is
// dropped.
void MusicTrack::startNote(const MusicScore::Note& n) {
    if (n.instrument < 0 || static_cast<std::size_t>(n.instrument) >= shapes_.size()) return;
    const auto i = static_cast<std::size_t>(n.instrument);
    // A free voice, or the oldest one, which goes on from its level rather than from silence.
    Voice* v = nullptr;
    for (std::size_t k = firstVoice_[i]; k < firstVoice_[i + 1]; ++k) {
        Voice& c = voices_[k];
        if (!c.active) {
            v = &c;
            break;
        }
        if (!v || c.serial < v->serial) v = &c;
    }
    if (!v->active) {
        *v = Voice{};
        // The kick starts on its own rising edge, the rest anywhere in the cycle.
        if (shapes_[i].sound != MusicScore::Sound::Kick) v->phase = static_cast<double>(noise(noise_) * 0.5f + 0.5f);
    }
    v->active = true;
    v->instrument = n.instrument;
    v->stage = Voice::Stage::Attack;
    // A length below 1 counts as one step.
    v->held = static_cast<std::size_t>(std::llround(std::max(1, n.length) * samplesPerStep_));
    v->freq = waveforms::midi(n.pitch);
    v->age = 0.0;
    v->sweep = 1.0;
    v->velocity = std::clamp(n.velocity, 0.0f, 1.0f);
    v->serial = ++serial_;
}

// Adds n samples of one voice to dry_ and send_. render() must have cleared both and filled gains_
// for the same n, which may not exceed kBlock.
void MusicTrack::renderVoice(Voice& v, std::size_t n) {
    const Shape& sh = shapes_[static_cast<std::size_t>(v.instrument)];
    const std::vector<float>& gain = gains_[static_cast<std::size_t>(sh.layer)];
    const double level = sh.gain * v.velocity;
    const double a = sh.lowpass;
    for (std::size_t k = 0; k < n; ++k) {
        switch (v.stage) {
            case Voice::Stage::Attack:
                v.env += sh.attackStep;
                if (v.env >= 1.0) {
                    v.env = 1.0;
                    v.stage = Voice::Stage::Decay;
                }
                break;
            case Voice::Stage::Decay: v.env = sh.sustain + (v.env - sh.sustain) * sh.decayCoef; break;
            case Voice::Stage::Release: v.env = std::max(0.0, v.env - v.releaseStep); break;
        }
        if (v.stage != Voice::Stage::Release) {
            if (v.held > 0) --v.held;
            if (v.held == 0) {
                v.stage = Voice::Stage::Release;
                // Taken from the level at this moment, so the release lasts its full time from any
                // height, even when the note ends during its attack.
                v.releaseStep = v.env / sh.releaseSamples;
            }
        }
        double x = 0.0;
        switch (sh.sound) {
            case MusicScore::Sound::Kick: {
                v.sweep *= 0.99935;  // about 35 ms
                // The pitch falls from about 176 Hz towards 46 Hz; once sweep is down to 0.5 it is
                // at 111 Hz.
                const double dt = (46.0 + 130.0 * v.sweep) / kRate;
                x = std::sin(kTau * v.phase);
                v.phase += dt;
                if (v.phase >= 1.0) v.phase -= 1.0;
                break;
            }
            case MusicScore::Sound::Snare: {
                const double w = noise(noise_);
                v.lp += 0.45 * (w - v.lp);
                v.hp += 0.08 * (v.lp - v.hp);
                const double body = 4.0 * std::fabs(v.phase - 0.5) - 1.0;
                v.phase += 185.0 / kRate;
                if (v.phase >= 1.0) v.phase -= 1.0;
                // The difference of a fast and a slow low-pass leaves a band of the noise. The 185
                // Hz triangle under it dies away with a time constant of 40 ms.
                x = (v.lp - v.hp) * 1.6 + body * 0.5 * std::exp(-v.age / (0.04 * kRate));
                break;
            }
            case MusicScore::Sound::Hat: {
                const double w = noise(noise_);
                v.lp += 0.55 * (w - v.lp);
                // Noise less its low-passed self leaves the high part.
                x = (w - v.lp) * 1.4;
                break;
            }
            default: {
                double f = v.freq;
                if (sh.vibrato != 0.0) {
                    const double t = v.age / kRate;
                    // Vibrato waits 0.15 s and is at full depth by 0.35 s, so short notes stay
                    // steady; at 0.25 s it is at half depth.
                    const double depth = std::clamp((t - 0.15) / 0.2, 0.0, 1.0) * sh.vibrato;
                    f *= 1.0 + depth * std::sin(kTau * 5.5 * t);
                }
                const auto one = [&](double& phase, double freq) {
                    const double dt = freq / kRate;
                    const double p = phase;
                    phase += dt;
                    if (phase >= 1.0) phase -= 1.0;
                    return waveforms::oscillator(sh.wave, p, dt);
                };
                x = one(v.phase, f);
                // Averaged, so the second oscillator does not raise the peak level.
                if (sh.detune != 0.0) x = 0.5 * (x + one(v.phase2, f * sh.detune));
                break;
            }
        }
        v.age += 1.0;
        // Two poles: warmer than one, and the drums' noise is shaped already.
        v.lp2 += a * (x - v.lp2);
        // Drums must skip the second pole: the snare and the hat keep their own noise filter in
        // v.lp, and this would overwrite it.
        const double y = isDrum(sh.sound) ? x : (v.lp += a * (v.lp2 - v.lp));
        const float out = static_cast<float>(y * v.env * level) * gain[k];
        dry_[k] += out;
        send_[k] += out * sh.echo;
        // A voice with no sustain may end while still held, since its decay only approaches zero.
        // Otherwise the release has to reach 0 first, which frees the voice for startNote().
        const bool spent = v.stage == Voice::Stage::Release ? v.env <= 0.0 : (sh.sustain == 0.0 && v.stage == Voice::Stage::Decay && v.env < kQuiet);
        if (spent) {
            v.active = false;
            return;
        }
    }
}

void MusicTrack::render(std::span<float> out) {
    const MusicScore& s = *score_;
    // From here on setLayers() no longer jumps the gains.
    started_ = true;
    std::size_t k = 0;
    const float layerRate = static_cast<float>(1.0 / (kLayerSeconds * kRate));
    while (k < out.size() && !done_) {
        // A loop rather than a single test: at a very fast tempo several steps can round to the
        // same sample. It leaves nextStart_ beyond at_, so the block below is never empty.
        while (at_ == nextStart_ && !done_) {
            if (nextStep_ >= s.steps) {
                if (!s.loops) {
                    done_ = true;
                    break;
                }
                // Only the position goes back to the start; the notes of step 0 are then started
                // in this same pass.
                at_ = 0;
                nextStep_ = 0;
                nextNote_ = 0;
            }
            while (nextNote_ < s.notes.size() && s.notes[nextNote_].step < nextStep_) ++nextNote_;
            // Relies on the notes being sorted by step: one listed after a later step would be
            // skipped as past.
            for (; nextNote_ < s.notes.size() && s.notes[nextNote_].step == nextStep_; ++nextNote_) startNote(s.notes[nextNote_]);
            ++nextStep_;
            nextStart_ = stepStart(nextStep_);
        }
        if (done_) break;
        // Ending at the next step makes its notes start on their exact sample. With 300 samples to
        // go the blocks are 256 and 44.
        const std::size_t n = std::min({out.size() - k, kBlock, nextStart_ - at_});
        for (int l = 0; l < kMaxLayers; ++l) {
            const auto li = static_cast<std::size_t>(l);
            const float target = l < layers_ ? 1.0f : 0.0f;
            float g = layerGain_[li];
            for (std::size_t i = 0; i < n; ++i) {
                // A full change takes kLayerSeconds. The gain is stored for each sample, so all
                // voices of a layer share one ramp.
                g = g < target ? std::min(target, g + layerRate) : std::max(target, g - layerRate);
                gains_[li][i] = g;
            }
            layerGain_[li] = g;
        }
        std::fill_n(dry_.begin(), n, 0.0f);
        std::fill_n(send_.begin(), n, 0.0f);
        for (Voice& v : voices_)
            if (v.active) renderVoice(v, n);
        for (std::size_t i = 0; i < n; ++i) {
            // Read before it is overwritten below: what lies here was written one whole delay ago.
            const float e = echo_[echoAt_];
            dry_[i] += e * s.echoLevel;
            // The repeats darken as they fade, as a tape echo's do.
            echoTone_ += 0.4f * (e - echoTone_);
            // echoLevel sets only how loud the repeats are heard; echoFeedback sets how much of
            // each goes round again.
            echo_[echoAt_] = send_[i] + echoTone_ * s.echoFeedback;
            if (++echoAt_ == echo_.size()) echoAt_ = 0;
        }
        const std::size_t fadeFrom = loopLength_ - tailFade_;
        for (std::size_t i = 0; i < n; ++i) {
            // A DC blocker (about 10 Hz): a kick's first half-cycle is stronger than its second.
            const double x = dry_[i] * s.gain;
            // A steady input cancels out, and what is left of it shrinks by 0.9985 a sample. dcIn_
            // must still hold the previous sample here, so it is updated afterwards.
            dcOut_ = x - dcIn_ + 0.9985 * dcOut_;
            dcIn_ = x;
            auto v = static_cast<float>(dcOut_);
            const std::size_t at = at_ + i;
            // The factor runs from 1 at fadeFrom down to 1 / tailFade_ on the last sample.
            if (tailFade_ > 0 && at >= fadeFrom)
                v *= static_cast<float>(loopLength_ - at) / static_cast<float>(tailFade_);
            out[k + i] += v;
        }
        // Never passes nextStart_, which the equality test at the top of the loop depends on.
        at_ += n;
        k += n;
    }
}

}  // namespace engine
