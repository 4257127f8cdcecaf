// The rooms of the code include one another only downwards; these rules are read off the sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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

// The engine's rooms stand in layers: core at the bottom; physics and ui on it; content, render,
// audio, store and input above them; the application on top. A room includes its own and lower
// layers only (content also reads audio's clip names), and only render, audio and app see SDL.
TEST(LayoutTest, EngineRoomsIncludeOnlyTheLayersBelowThem) {
    const std::map<std::string, int> layer = {{"core", 0},    {"physics", 1}, {"ui", 1},    {"content", 2}, {"render", 2},
                                              {"audio", 2},   {"store", 2},   {"input", 2}, {"app", 3}};
    const std::set<std::pair<std::string, std::string>> besides = {{"content", "audio"}};
    const std::set<std::string> seeSdl = {"render", "audio", "app"};
    int checked = 0;
    for (const auto& [room, level] : layer) {
        for (const Include& i : includesUnder(fs::path("engine") / room)) {
            ++checked;
            if (startsWith(i.target, "SDL")) {
                EXPECT_TRUE(seeSdl.count(room)) << i.file << " includes " << i.target;
                continue;
            }
            if (!startsWith(i.target, "engine/")) continue;
            const std::string to = i.target.substr(7, i.target.find('/', 7) - 7);
            const auto target = layer.find(to);
            ASSERT_NE(target, layer.end()) << i.file << " includes " << i.target << ", a room of no layer";
            const bool ok = to == room || target->second < level || besides.count({room, to});
            EXPECT_TRUE(ok) << i.file << " includes " << i.target << ": " << room << " may not reach up or across to " << to;
        }
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
