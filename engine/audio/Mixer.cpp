/*
 * Turns started clips and the music into one mono stream. A started clip takes a voice, and
 * successive mix() calls step that voice through its samples until it is freed. The voices and
 * both gains are shared between threads under mutex_, while the music is rendered before that lock
 * is taken. The master gain and the soft clip come last, on the sum.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
// A full-scale master change takes about 12 ms at 44.1 kHz: quick, but without a step.
constexpr float kGainStep = 1.0f / 512.0f;
}  // namespace

// At least one voice, because play() dereferences the result of min_element, which for an empty
// list would be the end.
Mixer::Mixer(std::size_t voices, int sampleRate) : voices_(std::max<std::size_t>(1, voices)), rate_(sampleRate) {}

void Mixer::play(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
    // std::clamp lets a NaN through, and it would then spread to every sample this voice is added
    // to.
    if (std::isnan(volume)) return;
    const std::lock_guard lock(mutex_);
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (!v.clip) {
            slot = &v;
            break;
        }
    }
    if (!slot) {
        slot = &*std::min_element(voices_.begin(), voices_.end(),
                                  [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
    }
    // Worked out before the clip is moved from. A 22050 Hz clip in a 44100 Hz mixer steps by 0.5,
    // so each of its samples spans two outputs.
    slot->step = static_cast<double>(clip->sampleRate) / static_cast<double>(rate_);
    slot->clip = std::move(clip);
    slot->position = 0.0;
    slot->volume = std::clamp(volume, 0.0f, 1.0f);
    slot->serial = nextSerial_++;
}

void Mixer::setMasterVolume(float v) {
    if (std::isnan(v)) v = 0.0f;
    const std::lock_guard lock(mutex_);
    targetGain_ = std::clamp(v, 0.0f, 1.0f);
    if (std::none_of(voices_.begin(), voices_.end(), [](const Voice& x) { return x.clip != nullptr; })) gain_ = targetGain_;
}

float Mixer::masterVolume() const {
    const std::lock_guard lock(mutex_);
    return targetGain_;
}

float Mixer::softClip(float x) {
    const float a = std::fabs(x);
    if (a <= kClipKnee) return x;
    // tanh above the knee: same slope at the knee, never reaching 1.
    const float room = 1.0f - kClipKnee;
    // With the knee at 0.8 an input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
    const float y = kClipKnee + room * std::tanh((a - kClipKnee) / room);
    return std::copysign(y, x);
}

void Mixer::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    // Kept outside the lock, so a play() on the game thread does not wait for the synthesis.
    music_.render(out);
    const std::lock_guard lock(mutex_);
    bool any = music_.sounding() > 0;
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        any = true;
        const std::vector<float>& s = v.clip->samples;
        const std::size_t n = s.size();
        for (float& o : out) {
            const auto i = static_cast<std::size_t>(v.position);
            if (i >= n) break;
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            // Past the last sample the clip counts as 0, so it ends on a ramp. At position 2.25
            // the output is three quarters of s[2] and a quarter of s[3].
            const float next = i + 1 < n ? s[i + 1] : 0.0f;
            o += v.volume * (s[i] + (next - s[i]) * frac);
            v.position += v.step;
        }
        if (static_cast<std::size_t>(v.position) >= n) v.clip.reset();
    }
    if (!any) gain_ = targetGain_;
    for (float& o : out) {
        if (gain_ < targetGain_) {
            gain_ = std::min(targetGain_, gain_ + kGainStep);
        } else if (gain_ > targetGain_) {
            gain_ = std::max(targetGain_, gain_ - kGainStep);
        }
        o = softClip(o * gain_);
    }
}

std::size_t Mixer::activeVoices() const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

void Mixer::stopAll() {
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) v.clip.reset();
}

}  // namespace engine
