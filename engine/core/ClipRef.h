#pragma once
#include <string>

namespace engine {

// A sound clip named in content, as a field holds it; the audio room synthesizes the clips and
// finds them by name, so the name is all that core needs to know.
struct ClipRef {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const ClipRef&, const ClipRef&) = default;
};

}  // namespace engine
