// The rooms of the code include one another only downwards; these rules are read off the sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = SHOOTER_SOURCE_DIR;

struct Include {
    std::string file;  // relative to the root
    std::string target;
};

std::vector<Include> includesUnder(const fs::path& room) {
    static const std::regex include(R"re(^\s*#\s*include\s*[<"]([^">]+)[">])re");
    std::vector<Include> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / room)) {
        const auto ext = e.path().extension();
        if (ext != ".h" && ext != ".cpp" && ext != ".cc") continue;
        std::ifstream in(e.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include)) out.push_back({fs::relative(e.path(), kRoot).string(), m[1]});
    }
    return out;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(LayoutTest, BehavioursSeeTheEngineButNotTheApplicationAndTheProgramNamesNoGameFile) {
    struct Rule {
        const char* room;
        const char* forbidden;  // include prefix
        const char* why;
    };
    const Rule rules[] = {
        {"Assets/Scripts", "engine/app/", "behaviours never drive the application"},
        {"Assets/Scripts", "Assets/Autopilot/", "behaviours do not know the autopilot that plays them"},
        {"Assets/Scripts", "SDL", "only render, audio and app touch SDL"},
        {"engine", "Assets/", "the engine names no game file; the game registers through its hooks"},
    };
    int checked = 0;
    for (const Rule& r : rules) {
        for (const Include& i : includesUnder(r.room)) {
            ++checked;
            EXPECT_FALSE(startsWith(i.target, r.forbidden)) << i.file << " includes " << i.target << ": " << r.why;
        }
    }
    EXPECT_GT(checked, 500) << "the sources were not found under " << kRoot;
}

}  // namespace
