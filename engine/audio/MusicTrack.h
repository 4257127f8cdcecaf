#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/MusicScore.h"

namespace engine {

// Plays a score as it goes, a few hundred samples at a time: its notes start on their steps,
// voices ring on across the loop's end, so the seam is as smooth as the rest. Made and let go
// on one thread, rendered on another; never allocates once made.
class MusicTrack {
public:
    static constexpr int kRate = 44100;
    static constexpr int kMaxLayers = 4;

    MusicTrack(std::shared_ptr<const MusicScore> score, int layers);
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    // Adds the next samples of the track to `out`.
    void render(std::span<float> out);
    // How many layers sound, from 1 (the base) to the score's; a layer comes or goes over 2 s.
    void setLayers(int layers);
    int layers() const { return layers_; }
    // A sting that has played out; a loop never is.
    bool finished() const { return !score_->loops && done_; }
    const MusicScore& score() const { return *score_; }
    // Samples in one loop (or the whole sting).
    std::size_t loopSamples() const { return loopLength_; }

private:
    struct Voice;
    struct Shape;  // an instrument's envelope and filter in per-sample terms

    void startStep(int step);
    void startNote(const MusicScore::Note& n);
    void renderVoice(Voice& v, std::size_t n);
    std::size_t stepStart(int step) const;

    std::shared_ptr<const MusicScore> score_;
    std::vector<Shape> shapes_;
    std::vector<Voice> voices_;
    std::vector<std::size_t> firstVoice_;  // the instrument's voices begin here
    double samplesPerStep_ = 0.0;
    std::size_t loopLength_ = 0;
    std::size_t at_ = 0;        // sample within the loop
    std::size_t nextStart_ = 0; // sample of the next step
    int nextStep_ = 0;
    std::size_t nextNote_ = 0;
    bool done_ = false;
    bool started_ = false;
    std::uint64_t serial_ = 0;
    std::uint32_t noise_ = 1;
    int layers_ = 1;
    std::array<float, kMaxLayers> layerGain_{};
    std::vector<float> echo_;
    std::size_t echoAt_ = 0;
    float echoTone_ = 0.0f;
    double dcIn_ = 0.0, dcOut_ = 0.0;
    std::size_t tailFade_ = 0;  // a sting's last samples fade to silence
    // Per block: the dry mix, the echo's send and each layer's gain.
    std::vector<float> dry_, send_;
    std::array<std::vector<float>, kMaxLayers> gains_;
};

}  // namespace engine
