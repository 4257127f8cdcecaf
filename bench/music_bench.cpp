// The soundtrack's cost. The mixing thread (the device's callback; in the browser the page's
// audio callback, on the one thread there is) renders the music a buffer at a time: timed here
// per 735 samples, a frame's worth at 60 frames a second, for each track as it plays in full and
// while two cross. The game thread's only share is a scene change that asks for a new track.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicTrack.h"

namespace {

constexpr std::size_t kFrame = 735;  // 44,100 / 60

void trackFrame(benchmark::State& state, const std::string& name) {
    const auto score = engine::composeMusic(name, 1);
    auto track = std::make_unique<engine::MusicTrack>(score, score->layers);
    std::vector<float> out(kFrame);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        track->render(out);
        benchmark::DoNotOptimize(out.data());
        // A sting ends; start it again so that every frame is one that sounds.
        if (track->finished()) {
            state.PauseTiming();
            track = std::make_unique<engine::MusicTrack>(score, score->layers);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(kFrame));
}

void BM_MusicFrame(benchmark::State& state) { trackFrame(state, engine::musicTrackNames()[static_cast<std::size_t>(state.range(0))]); }
BENCHMARK(BM_MusicFrame)->DenseRange(0, 4)->ArgNames({"track"});

// The level theme fading out under the boss theme: both render at once.
void BM_MusicCrossfadeFrame(benchmark::State& state) {
    std::vector<float> out(kFrame);
    engine::MusicPlayer player;
    std::size_t rendered = 0;
    const auto restart = [&] {
        player.play(std::make_unique<engine::MusicTrack>(engine::composeMusic("level", 1), 4));
        player.render(out);
        player.play(std::make_unique<engine::MusicTrack>(engine::composeMusic("boss", 1), 1));
        rendered = 0;
    };
    restart();
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        player.render(out);
        benchmark::DoNotOptimize(out.data());
        rendered += kFrame;
        if (rendered > engine::MusicTrack::kRate) {  // the crossing is over after 1.5 s
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MusicCrossfadeFrame);

// The whole device callback of 512 samples: music and eight effects under the master volume.
void BM_MixerCallbackWithMusic(benchmark::State& state) {
    engine::Mixer mixer;
    mixer.music().play(std::make_unique<engine::MusicTrack>(engine::composeMusic("level", 1), 4));
    auto clip = std::make_shared<engine::AudioClip>();
    clip->samples.assign(44100, 0.1f);
    std::vector<float> out(512);
    for (auto _ : state) {
        if (mixer.activeVoices() < 8)
            for (int i = 0; i < 8; ++i) mixer.play(clip, 0.5f);
        mixer.mix(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixerCallbackWithMusic);

// On the game thread, once a scene change asks for another track: its notes written and its
// player made, ready to be handed over.
void BM_MusicSceneChange(benchmark::State& state) {
    const std::vector<std::string>& names = engine::musicTrackNames();
    std::size_t i = 0;
    for (auto _ : state) {
        auto track = std::make_unique<engine::MusicTrack>(engine::composeMusic(names[i++ % names.size()], 1), 1);
        benchmark::DoNotOptimize(track.get());
    }
}
BENCHMARK(BM_MusicSceneChange);

}  // namespace

BENCHMARK_MAIN();
