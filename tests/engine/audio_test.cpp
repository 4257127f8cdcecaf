/*
 * Plays clips and music without a sound device and checks the samples, or what a backend is told.
 * Constant clips make a mix a plain sum that can be worked out, while the synthesized effects are
 * compared bit for bit with recorded hashes. Music goes from a score, composed for a name and a
 * seed, to a track that renders it and a player that crossfades tracks. Where a second thread
 * hands over sounds, this one keeps rendering meanwhile. The later tests load scenes and log the
 * calls an AudioBackend receives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SynthesizedClips.h"
#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"
#include "tests/support/SceneFixture.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Mixer;

namespace {

// A flat clip: each voice adds the same amount to every sample it covers, so a sum or an end shows
// at a known index.
std::shared_ptr<const AudioClip> constantClip(float value, std::size_t length) {
    auto c = std::make_shared<AudioClip>();
    c->name = "const";
    c->samples.assign(length, value);
    return c;
}

// Successive calls on one mixer go on where the last one stopped, so a first call can be used to
// play a clip to its end.
std::vector<float> mixed(Mixer& m, std::size_t frames) {
    std::vector<float> out(frames, 99.0f);  // mix must overwrite, not add to, what is there
    m.mix(out);
    return out;
}

TEST(SynthesizedClipsTest, EveryClipIsShortCleanAndRepeatable) {
    const std::vector<std::string> expected = {"shot", "explosion", "pickup", "alert", "wave",
                                               "click", "rocket", "hit", "victory", "gameover"};
    engine::AudioSystem audio;
    engine::addSynthesizedClips(audio);
    const std::vector<std::string> names = audio.clipNames();
    EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()), std::set<std::string>(names.begin(), names.end()));
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const AudioClip* c = audio.clip(name);
        ASSERT_NE(c, nullptr);
        ASSERT_FALSE(c->samples.empty());
        EXPECT_EQ(c->sampleRate, 44100);
        EXPECT_LE(c->length(), 3.0f);
        // A voice that starts or stops away from zero clicks.
        EXPECT_LT(std::fabs(c->samples.front()), 1e-3f);
        EXPECT_LT(std::fabs(c->samples.back()), 1e-3f);
        float peak = 0.0f;
        for (float s : c->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
        // Synthesized a second time outside the audio system, the clip has to come out equal
        // sample for sample.
        EXPECT_EQ(engine::synthesizeClip(name).samples, c->samples);
    }
}

// FNV-1a over the bits of every sample: any change to the synthesis, however small, shows.
std::uint64_t sampleHash(const std::vector<float>& samples) {
    // The recorded hashes depend on this start value, the multiplier and the low-byte-first order,
    // so none of them can change without recording the table again.
    std::uint64_t h = 1469598103934665603ull;
    for (float s : samples) {
        std::uint32_t bits = 0;
        // The bits are copied, not the value converted, so even 0.0 and -0.0, which compare equal,
        // give different hashes.
        std::memcpy(&bits, &s, sizeof bits);
        for (int k = 0; k < 4; ++k) {
            h ^= (bits >> (8 * k)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

struct Recorded {
    const char* name;
    std::size_t samples;
    std::uint64_t hash;
};

// The clips as they were first tuned by ear; making them faster must not move a single bit.
// (The hashes hold for a libm that rounds as glibc's does on x86-64.)
const Recorded kRecorded[] = {
    {"shot", 7497, 0x635eb8caf84d4d2full},     {"explosion", 52920, 0x0bb901e40709d64aull},
    {"pickup", 17640, 0x8493c9d7e9d06e0dull},  {"alert", 70560, 0x8860278a2b32f038ull},
        {"wave", 37485, 0xc4088bc2f1c72fb6ull},    {"click", 1544, 0x538db558092ec3ebull},
        {"rocket", 35280, 0x06043085d4818b59ull},  {"hit", 8820, 0xffe110f281b50172ull},
        {"victory", 66150, 0x69c78bdb3e5e2816ull}, {"gameover", 85995, 0x579864cb40a9deefull},
};

TEST(SynthesizedClipsTest, EverySampleIsAsRecorded) {
    engine::AudioSystem audio;
    engine::addSynthesizedClips(audio);
    for (const Recorded& r : kRecorded) {
        SCOPED_TRACE(r.name);
        const AudioClip* c = audio.clip(r.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->samples.size(), r.samples);
        EXPECT_EQ(sampleHash(c->samples), r.hash);
    }
}

// Keeps every clip handed to it, as a device would while it sounds.
class KeepingBackend : public engine::AudioBackend {
public:
    // The list belongs to the test and outlives the audio system that owns this backend, so the
    // clips can be examined after the system is gone.
    explicit KeepingBackend(std::vector<std::shared_ptr<const AudioClip>>& kept) : kept_(kept) {}
    void play(const AudioClip&, float) override { ADD_FAILURE() << "the system plays shared clips"; }
    void playShared(std::shared_ptr<const AudioClip> clip, float) override { kept_.push_back(std::move(clip)); }
    void setMasterVolume(float) override {}

private:
    std::vector<std::shared_ptr<const AudioClip>>& kept_;
};

// Systems on several threads play every clip as soon as it is added, each starting with
// another clip, racing the worker: each play sounds, whole, and all share one copy.
TEST(SynthesizedClipsTest, APlayBeforeTheClipIsReadySoundsItWhole) {
    constexpr std::size_t kThreads = 4;
    const std::size_t count = std::size(kRecorded);
    // One list for each thread, all made before the threads start: no thread touches another's
    // list and none of them moves, so no lock is needed.
    std::vector<std::vector<std::shared_ptr<const AudioClip>>> kept(kThreads);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            engine::AudioSystem audio;
            audio.setBackend(std::make_unique<KeepingBackend>(kept[t]));
            engine::addSynthesizedClips(audio);
            // Walks the table backwards from a start that moves by three: with ten clips the
            // threads begin at 9, 2, 5 and 8. As k stays below count, the unsigned subtraction
            // can't wrap.
            for (std::size_t k = 0; k < count; ++k) audio.play({kRecorded[(count - 1 - k + 3 * t) % count].name});
            EXPECT_EQ(audio.playCount(), static_cast<long long>(count));
        });
    for (auto& th : threads) th.join();
    std::map<std::string, const AudioClip*> shared;
    // The first system's copies are the reference. The lists still own their clips, so equal
    // addresses mean one shared copy and not memory used again.
    for (const auto& c : kept[0]) shared[c->name] = c.get();
    for (std::size_t t = 0; t < kThreads; ++t) {
        ASSERT_EQ(kept[t].size(), count);
        for (std::size_t k = 0; k < count; ++k) {
            // The same formula as in the thread, so the k-th clip kept is held against the k-th
            // one asked for and the order counts too.
            const Recorded& r = kRecorded[(count - 1 - k + 3 * t) % count];
            SCOPED_TRACE(r.name);
            const AudioClip& c = *kept[t][k];
            EXPECT_EQ(c.name, r.name);
            EXPECT_EQ(c.samples.size(), r.samples);
            EXPECT_EQ(sampleHash(c.samples), r.hash);
            EXPECT_EQ(&c, shared[r.name]);
        }
    }
}

TEST(MixerTest, SumsVoicesAtTheirVolumesUnderTheMasterAndEndsEachWithItsClip) {
    Mixer m;
    m.setMasterVolume(0.5f);
    m.play(constantClip(0.25f, 64), 1.0f);
    m.play(constantClip(0.125f, 100), 0.5f);
    const auto out = mixed(m, 256);
    // The second voice adds 0.125 * 0.5 = 0.0625, so both give 0.3125 and the master halves that
    // to 0.15625. The voices last through index 63 and 99.
    EXPECT_FLOAT_EQ(out[0], 0.5f * (0.25f + 0.0625f));
    EXPECT_FLOAT_EQ(out[63], 0.5f * (0.25f + 0.0625f));
    EXPECT_FLOAT_EQ(out[64], 0.5f * 0.0625f);
    EXPECT_FLOAT_EQ(out[99], 0.5f * 0.0625f);
    EXPECT_EQ(out[100], 0.0f);
    EXPECT_EQ(out[255], 0.0f);
    EXPECT_EQ(m.activeVoices(), 0u);
}

TEST(MixerTest, AFullMixerStealsTheOldestVoiceNotTheFirstSlot) {
    Mixer m(2);
    m.play(constantClip(0.1f, 8), 1.0f);      // slot 0, ends soon
    m.play(constantClip(0.2f, 4096), 1.0f);   // slot 1
    mixed(m, 16);
    m.play(constantClip(0.4f, 4096), 1.0f);   // takes the freed slot 0
    m.play(constantClip(0.05f, 4096), 1.0f);  // full: the 0.2 voice is the oldest
    EXPECT_EQ(m.activeVoices(), 2u);
    // 0.4 + 0.05 is left. Had the first slot been taken instead, the 0.2 voice would still sound
    // and the mix would be 0.25.
    EXPECT_FLOAT_EQ(mixed(m, 4)[0], 0.45f);
}

TEST(MixerTest, LoudMixesBendSoftlyAndStayWithinFullScale) {
    Mixer loud;
    for (int i = 0; i < 16; ++i) loud.play(constantClip(1.0f, 32), 1.0f);
    for (float s : mixed(loud, 32)) {
        EXPECT_GT(s, Mixer::kClipKnee);
        EXPECT_LE(s, 1.0f);
    }
    Mixer warm;
    // A single 0.9 already lies above the knee, so it comes out lower than it went in but still
    // above the knee.
    warm.play(constantClip(0.9f, 8), 1.0f);
    const float bent = mixed(warm, 8)[0];
    EXPECT_GT(bent, Mixer::kClipKnee);
    EXPECT_LT(bent, 0.9f);
    // The curve mirrors around zero, and the same value from softClip shows that the mix goes
    // through it.
    EXPECT_FLOAT_EQ(Mixer::softClip(-0.9f), -bent);
}

TEST(MixerTest, PlaysFromAnotherThreadWhileMixing) {
    Mixer m(4);
    std::atomic<bool> done{false};
    std::thread game([&] {
        for (int i = 0; i < 2000; ++i) {
            // Lengths run from 64 to 364 samples against buffers of 128, so some voices end inside
            // a buffer and others span several.
            m.play(constantClip(0.2f, 64 + static_cast<std::size_t>(i % 7) * 50), 1.0f);
            m.setMasterVolume(static_cast<float>(i % 10) / 10.0f);
        }
        done = true;
    });
    std::vector<float> out(128);
    while (!done) {
        m.mix(out);
        for (float s : out) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f);
    }
    game.join();
}

// The first samples of a track, rendered in buffers of a device's size.
std::vector<float> renderTrack(engine::MusicTrack& track, std::size_t samples) {
    std::vector<float> out(samples, 0.0f);
    // The last buffer may be short: 1000 samples are rendered as 512 and 488. A second call on the
    // same track goes on from there.
    for (std::size_t at = 0; at < samples; at += 512)
        track.render(std::span<float>(out.data() + at, std::min<std::size_t>(512, samples - at)));
    return out;
}

// Makes a new track each time, so every call starts from the first sample.
std::vector<float> renderTrack(const std::string& name, std::uint32_t seed, int layers, std::size_t samples) {
    engine::MusicTrack track(engine::composeMusic(name, seed), layers);
    return renderTrack(track, samples);
}

float largestStep(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float top = 0.0f;
    // Step i looks back at i - 1, so the range can't start below 1; `to` must not pass the end of
    // the samples.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i) top = std::max(top, std::fabs(s[i] - s[i - 1]));
    return top;
}

constexpr std::size_t kSecond = engine::MusicTrack::kRate;

TEST(MusicTest, EveryTrackIsTheSameForTheSameSeedAndTheThemesChangeWithIt) {
    const std::vector<std::string> expected = {"menu", "level", "boss", "victory", "gameover"};
    EXPECT_EQ(engine::musicTrackNames(), expected);
    EXPECT_EQ(engine::composeMusic("no such track", 1), nullptr);
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const auto score = engine::composeMusic(name, 7);
        ASSERT_NE(score, nullptr);
        const int layers = score->layers;
        const std::vector<float> a = renderTrack(name, 7, layers, 4 * kSecond);
        EXPECT_EQ(a, renderTrack(name, 7, layers, 4 * kSecond));
        // Only looping tracks have to change with the seed; a sting is not asked to.
        if (score->loops) {
            EXPECT_NE(a, renderTrack(name, 8, layers, 4 * kSecond)) << "another seed, another tune";
        }
    }
}

// The seam of a loop is a sample step like any other: no larger than the track's own largest,
// however many layers sound. A sting plays out to silence and stays there.
TEST(MusicTest, LoopsJoinWithoutAClickAndStingsEndInSilence) {
    for (const std::string& name : engine::musicTrackNames()) {
        const auto score = engine::composeMusic(name, 1);
        for (int layers = 1; layers <= score->layers; ++layers) {
            SCOPED_TRACE(name + " with " + std::to_string(layers) + " layers");
            engine::MusicTrack track(score, layers);
            const std::size_t loop = track.loopSamples();
            ASSERT_GT(loop, 2 * kSecond);
            // Two rounds and a tenth of a second more, so that both seams and the 64 samples after
            // the second one are in the buffer.
            const std::vector<float> s = renderTrack(track, 2 * loop + kSecond / 10);
            float peak = 0.0f;
            double sum = 0.0;
            for (float x : s) {
                ASSERT_TRUE(std::isfinite(x));
                peak = std::max(peak, std::fabs(x));
                sum += x;
            }
            EXPECT_GT(peak, 0.1f);
            EXPECT_LT(peak, Mixer::kClipKnee) << "the music leaves room for the effects";
            EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 1e-3) << "no DC";
            if (score->loops) {
                // Measured over the first round only. The step into sample `loop` is the seam
                // itself and is left out, so a click there can't raise its own limit.
                const float own = largestStep(s, 1, loop);
                EXPECT_LE(largestStep(s, loop - 64, loop + 64), own);
                EXPECT_LE(largestStep(s, 2 * loop - 64, 2 * loop + 64), own);
                EXPECT_FALSE(track.finished());
            } else {
                EXPECT_TRUE(track.finished());
                EXPECT_LT(std::fabs(s[loop - 1]), 1e-4f);
                for (std::size_t i = loop; i < s.size(); ++i) ASSERT_EQ(s[i], 0.0f);
            }
        }
    }
}

TEST(MusicTest, LayersComeInAndGoGentlyAndOnlyUpToTheScoresOwn) {
    engine::MusicTrack base(engine::composeMusic("level", 1), 1);
    engine::MusicTrack built(engine::composeMusic("level", 1), 1);
    renderTrack(base, kSecond);
    renderTrack(built, kSecond);
    // Nine is more than the score has and is cut to its four; base stays on one layer, so the
    // difference between the two renders is what the new layers add.
    built.setLayers(9);
    EXPECT_EQ(built.layers(), 4);
    const std::vector<float> a = renderTrack(base, 3 * kSecond), b = renderTrack(built, 3 * kSecond);
    // The first samples after the change barely differ; two seconds on the new layers are in.
    float early = 0.0f, late = 0.0f;
    for (std::size_t i = 0; i < kSecond / 100; ++i) early = std::max(early, std::fabs(a[i] - b[i]));
    for (std::size_t i = 2 * kSecond; i < 3 * kSecond; ++i) late = std::max(late, std::fabs(a[i] - b[i]));
    EXPECT_LT(early, 0.01f);
    EXPECT_GT(late, 0.1f);
    // Compared with a track that had all four layers from the start; a layer coming in may steepen
    // the largest step by a fifth at most.
    EXPECT_LE(largestStep(b, 1, b.size()), largestStep(renderTrack("level", 1, 4, 4 * kSecond), 1, 4 * kSecond) * 1.2f);
    built.setLayers(0);
    EXPECT_EQ(built.layers(), 1);
}

TEST(MusicTest, APlayerCrossfadesToTheNextTrackAndLetsTheLastOneGo) {
    engine::MusicPlayer player;
    std::vector<float> out(512);
    // Renders whole buffers, dropping a part of one at the end. Each is cleared first because the
    // player adds to what is there.
    const auto render = [&](double seconds) {
        for (std::size_t k = 0; k < static_cast<std::size_t>(seconds * kSecond) / out.size(); ++k) {
            std::fill(out.begin(), out.end(), 0.0f);
            player.render(out);
        }
    };
    player.play(std::make_unique<engine::MusicTrack>(engine::composeMusic("menu", 1), 1));
    render(2.0);
    EXPECT_EQ(player.sounding(), 1u);
    const auto next = engine::composeMusic("level", 1);
    player.play(std::make_unique<engine::MusicTrack>(next, 1));
    // The crossing lasts the incoming score's fadeOutBefore: after half of it both tracks sound,
    // after one and a half the old one is gone.
    render(next->fadeOutBefore / 2);
    EXPECT_EQ(player.sounding(), 2u) << "both sound while they cross";
    render(next->fadeOutBefore);
    EXPECT_EQ(player.sounding(), 1u);
    player.play(nullptr);
    // The extra tenth of a second makes up for the partial buffers that render drops.
    render(next->fadeOutBefore + 0.1);
    EXPECT_EQ(player.sounding(), 0u);
    // Two handed over before a buffer: nobody heard the first start, so only the second plays.
    player.play(std::make_unique<engine::MusicTrack>(engine::composeMusic("boss", 1), 1));
    player.play(std::make_unique<engine::MusicTrack>(engine::composeMusic("menu", 1), 1));
    render(0.05);
    EXPECT_EQ(player.sounding(), 1u);
    player.play(nullptr);
    render(2.0);
    // Filled with ones rather than zeros, so writing silence over the buffer would show as well as
    // adding something.
    std::fill(out.begin(), out.end(), 1.0f);
    player.render(out);
    EXPECT_EQ(out, std::vector<float>(512, 1.0f)) << "no music adds nothing";
}

TEST(MusicTest, TracksAreHandedOverFromAnotherThreadWhileThePlayerRenders) {
    engine::MusicPlayer player;
    std::atomic<bool> done{false};
    const std::vector<std::string>& names = engine::musicTrackNames();
    std::thread game([&] {
        for (int i = 0; i < 300; ++i) {
            player.play(std::make_unique<engine::MusicTrack>(engine::composeMusic(names[static_cast<std::size_t>(i) % names.size()], 1), 1));
            // The layers asked for run from 0 to 4, so they fall below and above what some tracks
            // have while the other thread is rendering.
            player.setLayers(i % 5);
            player.setVolume(static_cast<float>(i % 10) / 10.0f);
        }
        done = true;
    });
    std::vector<float> out(256);
    while (!done) {
        std::fill(out.begin(), out.end(), 0.0f);
        player.render(out);
        for (float x : out) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) < 1.0f);
    }
    game.join();
}

// The music volume scales the music and leaves the effects as they are; the master scales both.
TEST(MixerTest, TheMusicVolumeScalesTheMusicAlone) {
    struct Case {
        float music, master;
    };
    // Every mix starts from a new mixer, so the music is at its beginning each time and renders
    // can be compared sample by sample. The effect clip is longer than the buffer, so it sounds
    // throughout.
    const auto mix = [](Case c, bool effect, bool music) {
        Mixer m;
        m.setMasterVolume(c.master);
        m.music().setVolume(c.music);
        if (effect) m.play(constantClip(0.1f, 8192), 1.0f);
        if (music) m.music().play(std::make_unique<engine::MusicTrack>(engine::composeMusic("level", 1), 4));
        std::vector<float> out(4096);
        m.mix(out);
        return out;
    };
    const std::vector<float> full = mix({1.0f, 1.0f}, false, true);
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.5f, 1.0f}, Case{0.5f, 0.5f}, Case{1.0f, 0.25f}}) {
        SCOPED_TRACE(std::to_string(c.music) + " under " + std::to_string(c.master));
        const std::vector<float> both = mix(c, true, true), effect = mix(c, true, false);
        for (std::size_t i = 0; i < both.size(); i += 97) {
            EXPECT_NEAR(effect[i], 0.1f * c.master, 1e-6f);
            // Taking the effect away leaves the music: at 0.5 under 0.5 it must be a quarter of
            // the full render. This holds only while the sum stays under the knee, where the mixer
            // is linear.
            EXPECT_NEAR(both[i] - effect[i], full[i] * c.music * c.master, 1e-5f);
        }
    }
}

class AudioSourceTest : public ::testing::Test, protected testing_support::SceneFixture {
protected:
    // The clips have to be known first, as an unknown name is not counted as a play.
    void SetUp() override { engine::addSynthesizedClips(rt().audio()); }
    engine::AudioSystem& audio() { return rt().audio(); }

    AudioSource& addSource(engine::GameObject& o, bool playOnCreate) {
        auto& src = o.addComponent<AudioSource>();
        src.clip = {"shot"};
        src.volume = 0.5f;
        src.playOnCreate = playOnCreate;
        return src;
    }
};

TEST_F(AudioSourceTest, PlaysOnlyWhenShownInPlay) {
    struct Case {
        const char* what;
        bool hideSelf;
        bool hideParent;
        bool playOnCreate;
        long long plays;  // after load and one explicit play()
    };
    const Case cases[] = {
        {"shown", false, false, false, 1},
        {"shown, plays on creation too", false, false, true, 2},
        {"hidden", true, false, false, 0},
        {"hidden parent", false, true, false, 0},
        {"hidden, plays on creation", true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* src = nullptr;
        // The audio system lives on from case to case, so the plays are counted from here.
        const long long before = audio().playCount();
        load(c.what, [&](engine::Scene& s) {
            auto& parent = s.create("parent");
            auto& o = s.create("source", &parent);
            src = &addSource(o, c.playOnCreate);
            // Hidden while the scene is still being built, so a play on creation finds the source
            // already out of sight.
            o.setActive(!c.hideSelf);
            parent.setActive(!c.hideParent);
        });
        step();
        src->play();
        EXPECT_EQ(audio().playCount() - before, c.plays);
        if (c.plays > 0) {
            EXPECT_EQ(audio().lastPlayed(), "shot");
            EXPECT_FLOAT_EQ(audio().lastVolume(), 0.5f);
        }
    }
}

TEST_F(AudioSourceTest, PlaysOnCreateAtFirstShowingOnlyAndCopiesOfTemplatesPlayTheirOwn) {
    engine::GameObject* hidden = nullptr;
    engine::GameObject* pooled = nullptr;
    load("t", [&](engine::Scene& s) {
        hidden = &s.create("late");
        addSource(*hidden, true);
        hidden->setActive(false);
        pooled = &s.createTemplate("boom");
        addSource(*pooled, true).clip = {"explosion"};
    });
    step();
    EXPECT_EQ(audio().playCount(), 0);
    pooled->getComponent<AudioSource>()->play();  // a template is never heard
    EXPECT_EQ(audio().playCount(), 0);

    // The first showing plays; hiding and showing again must not play a second time.
    hidden->setActive(true);
    hidden->setActive(false);
    hidden->setActive(true);
    EXPECT_EQ(audio().playCount("shot"), 1);

    scene().instantiate(*pooled, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    scene().instantiate(*pooled, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(audio().playCount("explosion"), 2);
}

TEST_F(AudioSourceTest, OneShotScalesBySourceVolumeAndUnknownClipsAreNotCounted) {
    AudioSource* src = nullptr;
    load("t", [&](engine::Scene& s) { src = &addSource(s.create("a"), false); });
    step();
    src->playOneShot({"hit"}, 0.5f);
    EXPECT_EQ(audio().lastPlayed(), "hit");
    // The one-shot's 0.5 times the source's own 0.5.
    EXPECT_FLOAT_EQ(audio().lastVolume(), 0.25f);
    EXPECT_EQ(src->clip.name, "shot");
    src->playOneShot({"no such clip"});
    src->playOneShot({});
    // Still the one hit: neither an unknown name nor an empty one counts.
    EXPECT_EQ(audio().playCount(), 1);
}

// The shipped game's first scene, on the first launch and on later ones: the stored volumes (0.5
// and 0.8 on a fresh store) are in force from the scene's creation, before anything has sounded.
TEST(ShippedVolumeTest, TheFirstSceneOfTheBuildAppliesTheStoredVolumes) {
    struct Case {
        std::optional<float> stored;
        std::optional<float> storedMusic;
        bool launchedBefore;
        float volume;
        float music;
    };
    // An empty optional leaves the key unset and expects the default; a stored 0.0 is a real
    // choice of silence and must not be taken for a missing value.
    for (const Case& c : {Case{std::nullopt, std::nullopt, false, 0.5f, 0.8f}, Case{0.8f, 0.3f, false, 0.8f, 0.3f},
                          Case{0.0f, 0.0f, false, 0.0f, 0.0f}, Case{0.3f, 1.0f, true, 0.3f, 1.0f},
                          Case{1.0f, std::nullopt, true, 1.0f, 0.8f}}) {
        SCOPED_TRACE(std::to_string(c.volume) + ", music " + std::to_string(c.music));
        testing_support::SceneFixture fx;
        ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt);
        engine::ProgressStore& store = fx.rt().store();
        // The store is filled before the scene loads, since the volumes must be in force as soon
        // as loading returns.
        if (c.stored) store.setFloat("sesseviye", *c.stored);
        if (c.storedMusic) store.setFloat("muzikseviye", *c.storedMusic);
        if (c.launchedBefore) store.setInt("baslangıc", 2);
        fx.rt().audio().setMasterVolume(1.0f);  // however loud the device starts
        fx.rt().audio().setMusicVolume(1.0f);
        ASSERT_EQ(fx.app.loadScene(fx.rt().scenes().catalog().buildOrder().front()), std::nullopt);
        EXPECT_FLOAT_EQ(fx.rt().audio().masterVolume(), c.volume);
        EXPECT_FLOAT_EQ(store.getFloat("sesseviye"), c.volume);
        EXPECT_FLOAT_EQ(fx.rt().audio().musicVolume(), c.music);
        EXPECT_FLOAT_EQ(store.getFloat("muzikseviye"), c.music);
        EXPECT_EQ(fx.rt().audio().music(), "menu");
        fx.step();
        // One step is enough for the first scene to hand over, to the menu when the store shows an
        // earlier launch and to the intro otherwise; the volumes must survive the change.
        EXPECT_EQ(fx.rt().scenes().currentName(), c.launchedBefore ? "Menu" : "intro");
        EXPECT_FLOAT_EQ(fx.rt().audio().masterVolume(), c.volume);
        EXPECT_FLOAT_EQ(fx.rt().audio().musicVolume(), c.music);
    }
}

// What a device is told of the music, in order.
class MusicLog : public engine::AudioBackend {
public:
    explicit MusicLog(std::vector<std::string>& log) : log_(log) {}
    void play(const AudioClip&, float) override {}
    void setMasterVolume(float) override {}
    void playMusic(std::unique_ptr<engine::MusicTrack> t) override {
        log_.push_back(t ? t->score().name + " seed " + std::to_string(t->score().seed) + " layers " + std::to_string(t->layers()) : "silence");
    }
    void setMusicLayers(int layers) override { log_.push_back("layers " + std::to_string(layers)); }
    void setMusicVolume(float v) override { log_.push_back("volume " + std::to_string(v)); }

private:
    std::vector<std::string>& log_;
};

TEST(AudioSystemTest, MusicAskedForBeforeTheDeviceOpensStartsThereAndTheSameTrackPlaysOn) {
    std::vector<std::string> log;
    engine::AudioSystem audio;
    // No backend yet: nothing is logged, but the track, its layers and the volume are kept and
    // sent when one is set, the volume first, so the track starts at it.
    audio.playMusic("level", 3);
    audio.setMusicLayers(3);
    audio.setMusicVolume(0.25f);
    audio.setBackend(std::make_unique<MusicLog>(log));
    audio.playMusic("level", 3);
    audio.setMusicLayers(9);
    audio.playMusic("menu");
    // The menu has one layer, so this is cut to 1, changes nothing and leaves no entry.
    audio.setMusicLayers(2);
    audio.playMusic("level", 4);
    audio.playMusic("no such track");
    // Below zero is cut to 0, which to_string writes as 0.000000.
    audio.setMusicVolume(-1.0f);
    const std::vector<std::string> expected = {
        "volume 0.250000", "level seed 3 layers 3",  // the device opens
        "layers 4",                                  // the same track again is no change; the level theme has four layers
        "menu seed 1 layers 1",                      // one layer is all the menu has
        "level seed 4 layers 1",                     // another seed is another tune, from its base
        "silence",         "volume 0.000000",
    };
    EXPECT_EQ(log, expected);
    // The name asked for is kept even though no such track exists and the device got silence.
    EXPECT_EQ(audio.music(), "no such track");
    EXPECT_EQ(audio.musicLayers(), 1);
}

}  // namespace
