#include "engine/store/StoreText.h"

#include <cstdio>
#include <iostream>

namespace engine::store_text {

void say(const std::string& line) { std::cerr << ("progress store: " + line + '\n'); }

std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "; ";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string quoted(const std::filesystem::path& p) { return "\"" + printable(p.string()) + "\""; }

}  // namespace engine::store_text
