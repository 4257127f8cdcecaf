#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A track of the soundtrack written out as notes, which MusicTrack plays as it goes. Times are
// steps: sixteenth notes at the score's tempo.
struct MusicScore {
    enum class Sound { Sine, Triangle, Square, Pulse, Saw, Kick, Snare, Hat };

    struct Instrument {
        Sound sound = Sound::Square;
        float gain = 0.3f;
        double attack = 0.005;  // seconds from silence to the peak
        double decay = 0.2;     // time constant of the fall to the sustain level
        double sustain = 0.6;
        double release = 0.05;  // seconds from the note's end to silence
        double cutoff = 8000.0;  // one-pole low-pass, Hz
        double detune = 0.0;     // a second oscillator this many semitones away; 0 for none
        double vibrato = 0.0;    // depth as a fraction of the pitch
        float echo = 0.0f;       // share sent to the echo
        int layer = 0;           // 0 always sounds; the higher ones come in as the track builds
        int voices = 1;          // notes that may sound at once
    };

    struct Note {
        int step = 0;
        int length = 1;  // steps held before the release
        int pitch = 60;  // MIDI number; drums ignore it
        float velocity = 1.0f;
        int instrument = 0;
    };

    std::string name;
    std::uint32_t seed = 1;
    double bpm = 120.0;
    int steps = 128;     // one loop, or the whole sting with its tail
    bool loops = true;
    int layers = 1;      // layers the score is written in
    float gain = 1.0f;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;  // sorted by step
    double echoSteps = 3.0;
    float echoFeedback = 0.3f;
    float echoLevel = 0.35f;
    double fadeIn = 1.5;         // seconds the track takes to come in
    double fadeOutBefore = 1.5;  // seconds the track before it takes to go
};

// The tracks of the soundtrack: "menu", "level", "boss", "victory", "gameover".
const std::vector<std::string>& musicTrackNames();

// A track by name, the same notes for the same seed; an unknown name gives null.
std::shared_ptr<const MusicScore> composeMusic(const std::string& name, std::uint32_t seed);

}  // namespace engine
