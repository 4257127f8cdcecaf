#include "Assets/Scripts/Shared/NumberedNames.h"

#include <set>
#include <string>

const char* numberedName(std::string_view prefix, int n, std::string_view suffix) {
    // Nodes of a set never move, so the texts stay where they are as more names are added.
    static std::set<std::string, std::less<>> names;
    std::string name(prefix);
    name += std::to_string(n);
    name += suffix;
    return names.insert(std::move(name)).first->c_str();
}
