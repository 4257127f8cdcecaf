#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Input;

// A recorded run of touches, keys and a gamepad, one event a line: "TIME KIND PHASE X Y".
// KIND is touch, mouse, key or pad; PHASE is began, moved, ended (touch, mouse) or down, up
// (key); for keys X names the key (escape, left, right, up, down, a, d, w, s, space, return,
// 1, 2, 3, p). A pad line is "TIME pad button down|up NAME", "TIME pad axis NAME VALUE"
// (VALUE -1 to 1) or "TIME pad connected|removed", with SDL's names (a, b, x, y, start,
// dpup, ..., leftx, lefty, ...). '#' starts a comment.
class InputReplay {
public:
    // Returns "FILE:LINE: reason" for a line it cannot read, on one line; a folder, or a file
    // larger than content files may be, is refused.
    std::optional<std::string> load(const std::string& path);
    std::optional<std::string> parse(const std::string& text, const std::string& fileName);
    // Feeds every event due at or before time t (real seconds since the start).
    void feed(double t, Input& input);
    std::size_t size() const { return events_.size(); }

private:
    struct Event {
        double time;
        int kind;   // 0 touch, 1 mouse, 2 key, 3 pad
        int phase;
        int key;    // the key, pad button or pad axis
        glm::vec2 pos;  // a pointer's position; x is a pad axis's value
    };
    enum PadPhase { kPadButtonDown, kPadButtonUp, kPadAxis, kPadConnected, kPadRemoved };
    static std::optional<std::string> parsePad(const std::string& what, std::istream& in, Event& e);
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

}  // namespace engine
