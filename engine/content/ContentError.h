#pragma once
#include <stdexcept>
#include <string>

#include "engine/core/OneLine.h"

namespace engine {

// A fault in a content file: "FILE: at POSITION: field "NAME": reason", always on one line:
// control characters that came from the file are shown escaped.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(oneLine(message)) {}

    static ContentError at(const std::string& file, const std::string& pointer, const std::string& field, const std::string& why) {
        std::string s = file;
        if (!pointer.empty()) s += ": at " + pointer;
        if (!field.empty()) s += ": field \"" + field + "\"";
        return ContentError(s + ": " + why);
    }
};

}  // namespace engine
