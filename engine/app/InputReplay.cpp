/*
 * Turns a text script of timed input into events and plays them into Input as the clock passes
 * them. `load` reads a file and hands its text to `parse`, which checks it line by line and leaves
 * the pad lines to `parsePad`. The finished list is sorted by time and replaces the former one
 * only when every line was good. `feed` then walks it with the cursor `next_`, which only moves
 * forward, so an event goes out once until another successful parse rewinds the cursor.
 */
#include "engine/app/InputReplay.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/content/FileText.h"
#include "engine/core/OneLine.h"
#include "engine/input/Input.h"

namespace engine {

std::optional<std::string> InputReplay::load(const std::string& path) {
    std::string text;
    if (auto why = readFileText(path, text)) return oneLine(path + ": " + *why);
    return parse(text, path);
}

std::optional<std::string> InputReplay::parse(const std::string& text, const std::string& fileName) {
    // Names are matched exactly, case included: "escape" is found, "Escape" is refused as unknown.
    static const std::pair<const char*, Key> keys[] = {
        {"escape", Key::Escape}, {"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up}, {"down", Key::Down},
        {"a", Key::A}, {"d", Key::D}, {"w", Key::W}, {"s", Key::S}, {"space", Key::Space}, {"return", Key::Return},
        {"1", Key::Num1}, {"2", Key::Num2}, {"3", Key::Num3}, {"p", Key::P}};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::vector<Event> events;
    while (std::getline(in, line)) {
        ++lineNo;
        // The comment is cut before the line is split, so a line holding nothing else has no first
        // word and is skipped below, though it still counts in `lineNo`.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string timeText, kind, phase;
        if (!(ls >> timeText)) continue;
        // What the line holds is quoted in the message: its control bytes are shown escaped.
        auto fail = [&](const std::string& why) { return oneLine(fileName + ":" + std::to_string(lineNo) + ": " + why); };
        // Zeroed, because each kind fills only some of the fields: a key event keeps the position
        // 0, 0.
        Event e{};
        try {
            // `stod` stops at the first character it cannot use and reports how far it came:
            // "1.5x" gives 1.5 with `used` 3 of 4, so it is refused. It also reads "inf" and
            // "nan", hence the finite test, and throws when there is no number at all or one out
            // of range.
            std::size_t used = 0;
            e.time = std::stod(timeText, &used);
            if (used != timeText.size() || !std::isfinite(e.time) || e.time < 0) return fail("bad time \"" + timeText + "\"");
        } catch (const std::exception&) {
            return fail("bad time \"" + timeText + "\"");
        }
        if (!(ls >> kind >> phase)) return fail("expected: TIME KIND PHASE X Y");
        if (kind == "key") {
            std::string name;
            if (!(ls >> name)) return fail("a key event needs the key's name");
            auto it = std::find_if(std::begin(keys), std::end(keys), [&](auto& k) { return name == k.first; });
            if (it == std::end(keys)) return fail("unknown key \"" + name + "\"");
            e.kind = 2;
            e.key = static_cast<int>(it->second);
            if (phase == "down") e.phase = 1;
            else if (phase == "up") e.phase = 0;
            else return fail("a key's phase is down or up, not \"" + phase + "\"");
        } else if (kind == "touch" || kind == "mouse") {
            e.kind = kind == "touch" ? 0 : 1;
            if (phase == "began") e.phase = static_cast<int>(TouchPhase::Began);
            else if (phase == "moved") e.phase = static_cast<int>(TouchPhase::Moved);
            else if (phase == "ended") e.phase = static_cast<int>(TouchPhase::Ended);
            else return fail("a pointer's phase is began, moved or ended, not \"" + phase + "\"");
            if (!(ls >> e.pos.x >> e.pos.y) || !std::isfinite(e.pos.x) || !std::isfinite(e.pos.y)) return fail("expected the position X Y");
        } else if (kind == "pad") {
            if (auto why = parsePad(phase, ls, e)) return fail(*why);
        } else {
            return fail("unknown kind \"" + kind + "\" (touch, mouse, key or pad)");
        }
        // Leftover words are an error for every kind, so a key line with a position after the name
        // does not pass.
        std::string extra;
        if (ls >> extra) return fail("unexpected \"" + extra + "\"");
        events.push_back(e);
    }
    // Lines may stand in any order. The stable sort keeps the file's order among equal times, so a
    // press and a release at the same moment are not swapped.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    // Reached only when every line passed; a failed parse leaves the former events and the cursor
    // as they were.
    events_ = std::move(events);
    next_ = 0;
    return std::nullopt;
}

// Fills `e` from the words after "pad"; `what` is the word `parse` took for the phase. The reason
// it returns has no file or line, since `parse` adds them.
std::optional<std::string> InputReplay::parsePad(const std::string& what, std::istream& in, Event& e) {
    e.kind = 3;
    if (what == "connected" || what == "removed") {
        e.phase = what == "connected" ? kPadConnected : kPadRemoved;
        return std::nullopt;
    }
    std::string a, b;
    if (what == "button") {
        if (!(in >> a >> b)) return "expected: pad button down|up NAME";
        if (a != "down" && a != "up") return "a pad button's phase is down or up, not \"" + a + "\"";
        const auto button = Gamepad::buttonNamed(b);
        if (!button) return "unknown pad button \"" + b + "\"";
        e.phase = a == "down" ? kPadButtonDown : kPadButtonUp;
        e.key = static_cast<int>(*button);
        return std::nullopt;
    }
    if (what == "axis") {
        if (!(in >> a)) return "expected: pad axis NAME VALUE";
        const auto axis = Gamepad::axisNamed(a);
        if (!axis) return "unknown pad axis \"" + a + "\"";
        if (!(in >> e.pos.x) || !std::isfinite(e.pos.x) || e.pos.x < -1.0f || e.pos.x > 1.0f)
            return "a pad axis takes a value from -1 to 1";
        e.phase = kPadAxis;
        e.key = static_cast<int>(*axis);
        return std::nullopt;
    }
    return "a pad line is pad button, pad axis, pad connected or pad removed, not \"" + what + "\"";
}

void InputReplay::feed(double t, Input& input) {
    // The slack covers rounding in a summed clock: ten steps of 0.1 give 0.9999999999999999, and
    // an event at 1.0 still goes out then.
    while (next_ < events_.size() && events_[next_].time <= t + 1e-9) {
        const Event& e = events_[next_++];
        switch (e.kind) {
        // Every scripted touch is finger 0, so a script plays one finger at a time.
        case 0: input.touchEvent(0, static_cast<TouchPhase>(e.phase), e.pos); break;
        case 1:
            // A move carries only a position; began and ended become the press and release of
            // button 0.
            if (e.phase == static_cast<int>(TouchPhase::Moved)) input.mouseMoved(e.pos);
            else input.mouseButtonEvent(0, e.phase == static_cast<int>(TouchPhase::Began), e.pos);
            break;
        case 2: input.keyEvent(static_cast<Key>(e.key), e.phase == 1); break;
        default:
            if (e.phase == kPadConnected || e.phase == kPadRemoved) input.padConnectedEvent(e.phase == kPadConnected);
            else if (e.phase == kPadAxis) input.padAxisEvent(static_cast<PadAxis>(e.key), e.pos.x);
            else input.padButtonEvent(static_cast<PadButton>(e.key), e.phase == kPadButtonDown);
            break;
        }
    }
}

}  // namespace engine
