#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Text from files and paths made safe for a one-line message: control characters become visible
// escapes, so a hostile name cannot break a line apart or move the terminal's cursor.
inline std::string oneLine(std::string_view text, std::string_view newline = "\\n") {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c == '\n') out += newline;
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

}  // namespace engine
