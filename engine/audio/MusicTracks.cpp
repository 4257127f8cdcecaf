// The soundtrack, written as notes: each track is a few instruments over a chord progression,
// and the seed picks the lead's melody and a little of the drums' feel.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/audio/MusicScore.h"

namespace engine {

namespace {

using Sound = MusicScore::Sound;
using Instrument = MusicScore::Instrument;

// Steps in a bar: four beats of four sixteenths. Bar patterns and chord lists are laid out on it,
// so bar b begins at step b * 16, and a step with k % 4 == 0 falls on a beat.
constexpr int kBar = 16;

// A small xorshift generator, so a seed gives the same sequence on every platform. Its draws come
// from one stream: adding or removing a draw anywhere in a composer changes everything drawn after
// it.
class Rng {
public:
    // The multiply and add, modulo 2^32, spread neighbouring seeds apart before the first draw.
    explicit Rng(std::uint32_t seed) : state_(seed * 747796405u + 2891336453u) {
        // Zero maps to itself under the shifts and xors, so a zero state would return 0 forever.
        // From any other state zero is never reached.
        if (state_ == 0) state_ = 1;
    }
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result can
    // be 0 but never reaches 1.
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

private:
    std::uint32_t state_;
};

// A major or minor triad. {45, true} gives the tones 45, 48 and 52; {41, false} gives 41, 45 and
// 48.
struct Chord {
    int root;   // MIDI number of the root in the bass's octave
    bool minor;
    std::array<int, 3> tones() const { return {root, root + (minor ? 3 : 4), root + 7}; }
};

// Appends instruments and notes to a score it only refers to, so the score must outlive it. The
// score's step count has to be set first, because note() checks against it, and finish() comes
// last.
class Writer {
public:
    explicit Writer(MusicScore& s) : s_(s) {}

    // The index returned is what ties later notes to this instrument, so instruments must keep the
    // order in which they were added.
    int add(const Instrument& in) {
        s_.instruments.push_back(in);
        return static_cast<int>(s_.instruments.size()) - 1;
    }
    void note(int instrument, int step, int length, int pitch, float velocity = 1.0f) {
        // A start outside the score is dropped without a word. The length is not cut, so a note
        // near the end may run past the last step.
        if (step < 0 || step >= s_.steps) return;
        s_.notes.push_back({step, length, pitch, velocity, instrument});
    }
    // One character a step, over and over from `from` to `to`: 'x' a hit, 'o' a soft one.
    void drums(int instrument, std::string_view pattern, int from, int to, Rng* feel = nullptr) {
        for (int step = from; step < to; ++step) {
            // The pattern is counted from `from`, not from the bar line, and wraps at its own
            // length; it must not be empty.
            const char c = pattern[static_cast<std::size_t>(step - from) % pattern.size()];
            if (c != 'x' && c != 'o') continue;
            float v = c == 'x' ? 1.0f : 0.45f;
            // Scales a hit by 0.85 up to 1, so 'x' stays at 0.85 or more and 'o' near 0.38 to
            // 0.45. One number is drawn for each hit and none for a rest, so editing a pattern
            // played with `feel` also changes what is drawn later.
            if (feel) v *= 0.85f + 0.15f * feel->unit();
            note(instrument, step, 1, 60, v);
        }
    }
    // Each chord held for a bar, its three tones `octaves` above the bass.
    void pad(int instrument, std::span<const Chord> chords, int octaves, int length = kBar) {
        // Chord b starts at step b * 16, so a list longer than the score loses its last chords in
        // note().
        for (std::size_t b = 0; b < chords.size(); ++b)
            for (int t : chords[b].tones()) note(instrument, static_cast<int>(b) * kBar, length, t + 12 * octaves, 0.8f);
    }
    // A pattern over each bar's chord: digits are chord tones (0 root, 1 third, 2 fifth, 3 the
    // root an octave up, 4 the third above it), '.' rests; each note lasts `length` steps.
    void figure(int instrument, std::span<const Chord> chords, std::string_view pattern, int octaves, int length, float velocity = 1.0f) {
        for (std::size_t b = 0; b < chords.size(); ++b) {
            const auto tones = chords[b].tones();
            for (int k = 0; k < kBar; ++k) {
                const char c = pattern[static_cast<std::size_t>(k) % pattern.size()];
                if (c < '0' || c > '4') continue;
                const int d = c - '0';
                // Digits 3 and 4 reuse the root and third, 12 semitones up. Over {45, true} with
                // `octaves` 2, '1' gives 48 + 24 = 72 and '4' gives 48 + 12 + 24 = 84.
                const int pitch = (d < 3 ? tones[static_cast<std::size_t>(d)] : tones[static_cast<std::size_t>(d - 3)] + 12) + 12 * octaves;
                // Notes on the four beats get full velocity and those between them 0.8 of it,
                // which gives a steady pattern its pulse.
                note(instrument, static_cast<int>(b) * kBar + k, length, pitch, velocity * (k % 4 == 0 ? 1.0f : 0.8f));
            }
        }
    }

    // A melody that walks the scale over the chords: chord tones on the strong beats, steps
    // between them, a rest now and then. `rhythms` are bar patterns, 'x' a note start.
    void melody(int instrument, std::span<const Chord> chords, std::span<const int> scale, int key, int low, int high,
                std::span<const std::string_view> rhythms, Rng& rng, int fromBar = 0) {
        // The scale's pitches from `low` to `high`, lowest first as long as `scale` ascends within
        // an octave. The melody moves by index here, so one step is one scale step, of one or two
        // semitones. At least one pitch must fit the range.
        std::vector<int> pitches;
        for (int o = -2; o <= 4; ++o)
            for (int d : scale) {
                const int p = key + 12 * o + d;
                if (p >= low && p <= high) pitches.push_back(p);
            }
        // Starts mid-range and carries over from bar to bar, so the line doesn't jump back at a
        // bar line. Key 57 from 69 to 88 in minor gives 12 pitches, and index 6 is 79.
        std::size_t at = pitches.size() / 2;
        for (std::size_t b = static_cast<std::size_t>(fromBar); b < chords.size(); ++b) {
            // One rhythm is drawn for each bar. Rhythms are indexed directly, without wrapping, so
            // each needs at least 16 characters.
            const std::string_view rhythm = rhythms[static_cast<std::size_t>(rng.below(static_cast<int>(rhythms.size())))];
            const auto tones = chords[b].tones();
            std::vector<int> starts;
            for (int k = 0; k < kBar; ++k)
                if (rhythm[static_cast<std::size_t>(k)] == 'x') starts.push_back(k);
            for (std::size_t i = 0; i < starts.size(); ++i) {
                const int k = starts[i];
                // The last note of a bar is measured to the bar's end, so no note holds over into
                // the next chord.
                const int next = i + 1 < starts.size() ? starts[i + 1] : kBar;
                if (k % 4 == 0) {
                    // The nearest chord tone to where the line is.
                    std::size_t best = at;
                    // Larger than any index distance, so the first chord tone found replaces it.
                    // If the range holds no chord tone, `best` stays at the current pitch.
                    int bestDistance = 1 << 20;
                    for (std::size_t j = 0; j < pitches.size(); ++j) {
                        // Semitones above the chord's root, ignoring octaves; the second modulo
                        // keeps the result from 0 to 11 when the difference is negative.
                        const int pc = ((pitches[j] - tones[0]) % 12 + 12) % 12;
                        // Only pitches in the scale are candidates. Over {40, false} in the menu's
                        // key the major third is outside the scale, so the line lands on the root
                        // or the fifth.
                        const bool chordTone = pc == 0 || pc == tones[1] - tones[0] || pc == 7;
                        const int dist = std::abs(static_cast<int>(j) - static_cast<int>(at));
                        // Distance counts scale steps, not semitones, and a tie keeps the lower
                        // pitch. From 79 over {45, true}, 81 is one step away and 76 two, so the
                        // line goes to 81.
                        if (chordTone && dist < bestDistance) {
                            best = j;
                            bestDistance = dist;
                        }
                    }
                    at = best;
                } else {
                    // Moves by -2 to 2 scale steps, with 0 turned into 1: the line doesn't choose
                    // to stand still, and one step up is twice as likely as any other move. At the
                    // edges of the range the clamp can still repeat a pitch.
                    const int move = rng.below(5) - 2;
                    const int to = std::clamp(static_cast<int>(at) + (move == 0 ? 1 : move), 0, static_cast<int>(pitches.size()) - 1);
                    at = static_cast<std::size_t>(to);
                }
                // One off-beat note in nine becomes a rest, though the line has already moved. The
                // draw comes first in the test, so it is made on strong beats too; swapping the
                // two conditions would change every later draw.
                if (rng.below(9) == 0 && k % 4 != 0) continue;
                // Stops a step before the next start to separate the notes, but lasts at least one
                // step. Starts at 0, 8 and 12 give lengths 7, 3 and 3; starts at 7 and 8 give the
                // first a length of 1.
                note(instrument, static_cast<int>(b) * kBar + k, std::max(1, next - k - 1), pitches[at], 0.85f + 0.15f * rng.unit());
            }
        }
    }

    // Notes are written instrument by instrument, so they are out of time order until this sort.
    // Being stable, it leaves notes on the same step in the order they were written, and so the
    // same on every run.
    void finish() {
        std::stable_sort(s_.notes.begin(), s_.notes.end(), [](const auto& a, const auto& b) { return a.step < b.step; });
    }

private:
    MusicScore& s_;
};

// Semitones of the natural minor scale above its key, ascending as melody() needs.
constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};

// A score's frame: its tempo, length, level and echo, the steps being sixteenths.
MusicScore frame(const char* name, double bpm, int steps, float gain, double echoSteps, float echoFeedback) {
    // Fields not set here keep the defaults of MusicScore, which a composer may then change.
    MusicScore s;
    s.name = name;
    s.bpm = bpm;
    s.steps = steps;
    s.gain = gain;
    s.echoSteps = echoSteps;
    s.echoFeedback = echoFeedback;
    return s;
}

// A sting plays once, comes in at once and lets the track before it go quickly.
MusicScore stingFrame(const char* name, double bpm, int steps, float gain, double echoSteps, float echoFeedback, double fadeOutBefore) {
    MusicScore s = frame(name, bpm, steps, gain, echoSteps, echoFeedback);
    s.loops = false;
    s.fadeIn = 0.005;
    s.fadeOutBefore = fadeOutBefore;
    return s;
}

// Eight voices cover the three tones of a chord still fading and the three of the next one, with
// two to spare.
Instrument padSound(float gain, double cutoff, int layer) {
    return {.sound = Sound::Saw, .gain = gain, .attack = 0.5, .decay = 1.0, .sustain = 0.8, .release = 0.9, .cutoff = cutoff,
            .detune = 0.09, .echo = 0.15f, .layer = layer, .voices = 8};
}
Instrument kick(float gain, int layer) {
    return {.sound = Sound::Kick, .gain = gain, .attack = 0.0015, .decay = 0.2, .layer = layer, .voices = 2};
}
Instrument snare(float gain, int layer) {
    return {.sound = Sound::Snare, .gain = gain, .attack = 0.001, .decay = 0.11, .echo = 0.1f, .layer = layer, .voices = 2};
}
Instrument hat(float gain, double decay, int layer) {
    return {.sound = Sound::Hat, .gain = gain, .attack = 0.001, .decay = decay, .layer = layer, .voices = 2};
}

// Calm and wide: pad, a slow arpeggio with echoes, a soft pulse, a bell's tune.
MusicScore menuTheme(std::uint32_t seed) {
    MusicScore s = frame("menu", 92, 8 * kBar, 0.7f, 3, 0.38f);
    // Each seeded theme mixes in its own constant, so one seed gives each of them a different
    // stream.
    Rng rng(seed ^ 0x6d656e75u);
    Writer w(s);
    // Eight chords for eight bars: 128 steps are 32 beats, about 20.9 s at 92 bpm.
    const Chord chords[] = {{45, true}, {41, false}, {48, false}, {43, false}, {45, true}, {41, false}, {38, true}, {40, false}};
    const int pad = w.add(padSound(0.13f, 2400.0, 0));
    const int bass = w.add({.sound = Sound::Triangle, .gain = 0.2f, .attack = 0.01, .decay = 0.5, .sustain = 0.5, .release = 0.2, .cutoff = 900.0, .layer = 0, .voices = 1});
    const int arp = w.add({.sound = Sound::Pulse, .gain = 0.13f, .attack = 0.004, .decay = 0.15, .sustain = 0.2, .release = 0.12, .cutoff = 4000.0, .echo = 0.5f, .voices = 3});
    const int bell = w.add({.sound = Sound::Sine, .gain = 0.26f, .attack = 0.004, .decay = 0.35, .sustain = 0.3, .release = 0.35, .cutoff = 6000.0, .vibrato = 0.004, .echo = 0.55f, .voices = 3});
    const int tick = w.add(hat(0.05f, 0.02, 0));
    w.pad(pad, chords, 1);
    w.figure(bass, chords, "0.......0...2...", 0, 6);
    w.figure(arp, chords, "0.1.2.3.4.3.2.1.", 2, 2);
    // Five hits a bar over eight bars take 40 draws before the melody makes its first, so the
    // order of these two calls matters to the tune.
    w.drums(tick, "..o...o...o...ox", 0, s.steps, &rng);
    const std::string_view rhythms[] = {"x.......x...x...", "x...x.......x...", "x.....x.x.......", "x...........x.x."};
    // The bell enters at bar 4, leaving the first half of each loop to the accompaniment.
    w.melody(bell, chords, kMinor, 57, 69, 88, rhythms, rng, 4);
    w.finish();
    return s;
}

// Driving, in four layers: bass and pad, then drums, then an arpeggio, then the lead.
MusicScore levelTheme(std::uint32_t seed) {
    MusicScore s = frame("level", 124, 8 * kBar, 0.51f, 3, 0.3f);
    // Must cover the highest `layer` used below, which is 3, and stay within
    // MusicTrack::kMaxLayers.
    s.layers = 4;
    Rng rng(seed ^ 0x6c65766cu);
    Writer w(s);
    const Chord chords[] = {{38, true}, {34, false}, {41, false}, {36, false}, {38, true}, {34, false}, {43, true}, {45, false}};
    const int bass = w.add({.sound = Sound::Saw, .gain = 0.19f, .attack = 0.003, .decay = 0.12, .sustain = 0.45, .release = 0.04, .cutoff = 900.0, .layer = 0, .voices = 1});
    const int pad = w.add(padSound(0.11f, 2600.0, 0));
    const int k = w.add(kick(0.42f, 1));
    const int sn = w.add(snare(0.3f, 1));
    const int hh = w.add(hat(0.12f, 0.03, 1));
    const int arp = w.add({.sound = Sound::Pulse, .gain = 0.13f, .attack = 0.002, .decay = 0.08, .sustain = 0.25, .release = 0.05, .cutoff = 5500.0, .echo = 0.4f, .layer = 2, .voices = 2});
    const int lead = w.add({.sound = Sound::Square, .gain = 0.19f, .attack = 0.006, .decay = 0.25, .sustain = 0.6, .release = 0.08, .cutoff = 5000.0, .detune = 0.06, .vibrato = 0.006, .echo = 0.35f, .layer = 3, .voices = 2});
    w.pad(pad, chords, 1);
    w.figure(bass, chords, "0.0.3.0.0.0.3.02", 0, 1);
    // Without the generator every kick has full velocity and no draws are used; the snare and hat
    // below take theirs before the lead is written.
    w.drums(k, "x...x...x...x...", 0, s.steps);
    w.drums(sn, "....x.......x..o", 0, s.steps, &rng);
    w.drums(hh, "o.x.o.x.o.x.o.xo", 0, s.steps, &rng);
    w.figure(arp, chords, "0123421301234213", 2, 1);
    const std::string_view rhythms[] = {"x..x..x...x.x...", "x.x.x...x..x....", "x...x..xx...x...", "x..x..x.x.x.x..."};
    w.melody(lead, chords, kMinor, 50, 62, 81, rhythms, rng);
    w.finish();
    return s;
}

// Tense and fast: sixteenth bass, hard drums, off-beat stabs and a restless lead, all at once.
MusicScore bossTheme(std::uint32_t seed) {
    MusicScore s = frame("boss", 142, 8 * kBar, 0.48f, 2, 0.25f);
    Rng rng(seed ^ 0x626f7373u);
    Writer w(s);
    const Chord chords[] = {{40, true}, {40, true}, {41, false}, {41, false}, {40, true}, {38, false}, {36, false}, {35, false}};
    const int bass = w.add({.sound = Sound::Saw, .gain = 0.19f, .attack = 0.002, .decay = 0.06, .sustain = 0.35, .release = 0.02, .cutoff = 1300.0, .detune = 0.1, .voices = 1});
    const int stab = w.add({.sound = Sound::Square, .gain = 0.13f, .attack = 0.002, .decay = 0.07, .sustain = 0.2, .release = 0.05, .cutoff = 3600.0, .echo = 0.3f, .voices = 6});
    const int k = w.add(kick(0.45f, 0));
    const int sn = w.add(snare(0.34f, 0));
    const int hh = w.add(hat(0.11f, 0.022, 0));
    const int lead = w.add({.sound = Sound::Saw, .gain = 0.24f, .attack = 0.004, .decay = 0.2, .sustain = 0.65, .release = 0.06, .cutoff = 4500.0, .detune = 0.08, .vibrato = 0.008, .echo = 0.3f, .voices = 2});
    w.figure(bass, chords, "0030003000300323", 0, 1);
    w.figure(stab, chords, "..0...1...2...1.", 2, 1, 0.9f);
    // Falls on the same steps as the figure above, 2, 6, 10 and 14 of a bar, so each stab has two
    // notes. Being off the beat they are scaled by 0.8, to 0.72 for the first part and 0.56 for
    // this one.
    w.figure(stab, chords, "..2...3...4...3.", 2, 1, 0.7f);
    w.drums(k, "x..x..x.x..x..x.", 0, s.steps);
    w.drums(sn, "....x.......x.oo", 0, s.steps, &rng);
    w.drums(hh, "xoxoxoxoxoxoxoxo", 0, s.steps, &rng);
    // Differs from kMinor in its second degree, 1 instead of 2. In key 52 that is 53, an octave
    // above the root of the {41, false} chords.
    const int phrygian[] = {0, 1, 3, 5, 7, 8, 10};
    const std::string_view rhythms[] = {"x...x.x.x...x...", "x.x.x.x.x...x.x.", "x.....x.x.x.x...", "x...x...x.x.x.x."};
    // The lead waits two bars, the length of the opening chord, and comes in as the harmony first
    // moves.
    w.melody(lead, chords, phrygian, 52, 64, 83, rhythms, rng, 2);
    w.finish();
    return s;
}

// A run up the major chord to a held, bright chord that rings out.
MusicScore victorySting(std::uint32_t) {
    // 44 steps are 11 beats, 5 s at 132 bpm. The last notes end at step 26, which leaves about 2 s
    // for the release and the echoes.
    MusicScore s = stingFrame("victory", 132, 44, 0.58f, 3, 0.3f, 0.5);
    Writer w(s);
    const int brass = w.add({.sound = Sound::Square, .gain = 0.17f, .attack = 0.004, .decay = 0.3, .sustain = 0.6, .release = 0.5, .cutoff = 4000.0, .detune = 0.05, .vibrato = 0.006, .echo = 0.3f, .voices = 6});
    const int pad = w.add(padSound(0.09f, 2200.0, 0));
    const int bass = w.add({.sound = Sound::Triangle, .gain = 0.22f, .attack = 0.005, .decay = 0.5, .sustain = 0.6, .release = 0.5, .cutoff = 1200.0, .voices = 2});
    const int sn = w.add(snare(0.22f, 0));
    const int k = w.add(kick(0.5f, 0));
    const int run[] = {72, 76, 79, 84, 79, 84};
    // Six notes of two steps each fill steps 0 to 11, so the run leads straight into the chord at
    // step 12. The first arrival at the top note, i == 3, is accented.
    for (int i = 0; i < 6; ++i) w.note(brass, i * 2, 2, run[i], i == 3 ? 1.0f : 0.85f);
    for (int p : {84, 88, 91}) w.note(brass, 12, 14, p);
    w.note(pad, 12, 14, 60);
    w.note(pad, 12, 14, 64);
    w.note(pad, 12, 14, 67);
    w.note(bass, 0, 6, 48);
    w.note(bass, 6, 6, 55);
    w.note(bass, 12, 14, 36);
    // Twelve characters for twelve steps: a soft roll whose last three hits are loud, stopping
    // just where the chord and the kick land.
    w.drums(sn, "oooooooooxxx", 0, 12);
    w.note(k, 12, 1, 60);
    w.finish();
    return s;
}

// Three falling steps and a low, wavering last note over a dark chord.
MusicScore gameOverSting(std::uint32_t) {
    // 40 steps at 96 bpm last 6.25 s; the notes end at step 26, leaving about 2.2 s to die away.
    MusicScore s = stingFrame("gameover", 96, 40, 0.54f, 4, 0.35f, 0.6);
    Writer w(s);
    const int lead = w.add({.sound = Sound::Square, .gain = 0.2f, .attack = 0.01, .decay = 0.4, .sustain = 0.6, .release = 0.3, .cutoff = 3200.0, .vibrato = 0.012, .echo = 0.4f, .voices = 2});
    const int pad = w.add(padSound(0.11f, 1500.0, 0));
    const int bass = w.add({.sound = Sound::Triangle, .gain = 0.22f, .attack = 0.01, .decay = 0.6, .sustain = 0.6, .release = 0.6, .cutoff = 700.0, .voices = 2});
    const int k = w.add(kick(0.45f, 0));
    const int steps[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        // Three steps of sound in every four leave a gap before each fall, while the bass follows
        // two octaves below.
        w.note(lead, i * 4, 3, steps[i]);
        w.note(bass, i * 4, 3, steps[i] - 24);
    }
    w.note(lead, 12, 14, 64);
    for (int p : {57, 60, 64}) w.note(pad, 12, 14, p);
    w.note(bass, 12, 14, 33);
    w.note(k, 12, 1, 60);
    w.finish();
    return s;
}

using Composer = MusicScore (*)(std::uint32_t);
// The one list of tracks, read by both functions below: an entry here makes a track both listed
// and composable. Names should be unique, since the first match wins.
const std::pair<const char*, Composer> kTracks[] = {
    {"menu", menuTheme}, {"level", levelTheme}, {"boss", bossTheme}, {"victory", victorySting}, {"gameover", gameOverSting},
};

}  // namespace

const std::vector<std::string>& musicTrackNames() {
    // Built on the first call, which the language makes thread-safe, and kept afterwards, so the
    // returned reference stays valid while the program runs.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, compose] : kTracks) out.emplace_back(name);
        return out;
    }();
    return names;
}

// Composes afresh on each call and keeps nothing, so a caller that wants to reuse a score must
// hold on to it. The same name and seed give the same notes; an unknown name gives null.
std::shared_ptr<const MusicScore> composeMusic(const std::string& name, std::uint32_t seed) {
    for (const auto& [n, compose] : kTracks) {
        if (name != n) continue;
        auto score = std::make_shared<MusicScore>(compose(seed));
        // Set while the score can still be changed, as callers get it as const. It records the
        // seed for the stings too, though they ignore it.
        score->seed = seed;
        return score;
    }
    return nullptr;
}

}  // namespace engine
