#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A fault in a content file: "FILE: at POSITION: field "NAME": reason".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    static ContentError at(const std::string& file, const std::string& pointer, const std::string& field, const std::string& why) {
        std::string s = file;
        if (!pointer.empty()) s += ": at " + pointer;
        if (!field.empty()) s += ": field \"" + field + "\"";
        return ContentError(s + ": " + why);
    }
};

}  // namespace engine
