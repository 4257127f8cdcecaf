#pragma once
#include <cstdio>
#include <stdexcept>
#include <string>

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

    static std::string oneLine(const std::string& text) {
        std::string out;
        out.reserve(text.size());
        for (unsigned char c : text) {
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    }
};

}  // namespace engine
