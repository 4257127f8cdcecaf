#pragma once
#include <string>

namespace engine {

// A sound clip named in content; the audio system synthesizes the clips and finds them by name.
struct ClipRef {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const ClipRef&, const ClipRef&) = default;
};

}  // namespace engine
