#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::store_text {

// One line on stderr, prefixed with "progress store: ", written in one piece so that a line from
// the writer thread never interleaves with another.
void say(const std::string& line);
// Keys, paths and SQLite's reports come from outside; each message stays on one line.
std::string printable(std::string_view text);
std::string quoted(const std::filesystem::path& p);

}  // namespace engine::store_text
