/*
 * Formats the store's messages for stderr: quoted() runs a path through printable(), but say()
 * prints its line as given, so outside text must be made printable first.
 */
#include "engine/store/StoreText.h"

#include <iostream>

#include "engine/core/OneLine.h"

namespace engine::store_text {

void say(const std::string& line) { std::cerr << ("progress store: " + line + '\n'); }

std::string printable(std::string_view text) { return oneLine(text, "; "); }

std::string quoted(const std::filesystem::path& p) { return "\"" + printable(p.string()) + "\""; }

}  // namespace engine::store_text
