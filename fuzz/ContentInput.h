#pragma once
// One input of the content fuzzer, also replayed by the tests from fuzz/regressions: a mode
// byte, then the text of a file. An even mode byte makes the text a scene file; an odd one a
// template file, placed by a scene and copied again while the scene runs. The shipped Assets
// stand behind it, so "@Template" references and placed templates resolve. What loads is
// started and run for a few frames, so that odd authored values reach the creation steps.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"

namespace content_input {

namespace fs = std::filesystem;

// Copies left for the spawners of one input: a template that spawns itself would otherwise
// grow without bound, which says nothing about the engine.
inline int copiesLeft = 0;

// Copies its template while the scene runs, as spawners do: copies of pooled and live trees
// must come out as whole as the placed ones.
class FuzzSpawner : public engine::Behaviour {
public:
    ENGINE_COMPONENT(FuzzSpawner)
    engine::Template original;
    void reflect(engine::Fields& f) override { f("original", original); }
    void onUpdate() override {
        if (copiesLeft > 0) {
            --copiesLeft;
            spawn(original, transform().position());
        }
    }
};
REGISTER_BEHAVIOUR(FuzzSpawner);

constexpr int kFrames = 20;
constexpr const char* kPlacingScene = R"({"objects": [
    {"prefab": "Fuzzed", "name": "placed"},
    {"name": "spawner", "components": {"FuzzSpawner": {"original": "@Fuzzed"}}}
]})";

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What stays the same across inputs: the shipped library, parsed once, and a scratch folder
// where a fuzzed template sits beside links to the shipped templates it may name.
struct Shipped {
    fs::path assets = engine::defaultAssetsFolder();
    engine::ContentLibrary library{assets};
    engine::Settings settings;
    std::map<std::string, std::string> prefabText;  // by template name
    fs::path scratch;

    Shipped() {
        if (auto err = library.scan()) {
            std::fprintf(stderr, "content input: the shipped assets do not load: %s\n", err->c_str());
            std::exit(1);
        }
        if (fs::exists(assets / "settings.json")) settings.parse(readText(assets / "settings.json"), "settings.json");
        for (const auto& e : fs::directory_iterator(assets / "Prefabs")) {
            if (e.path().extension() == ".json") prefabText[e.path().stem().string()] = readText(e.path());
        }
        std::string pattern = (fs::temp_directory_path() / "content_input_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::exit(1);
        scratch = pattern;
    }
    ~Shipped() {
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }

    // The shipped templates a text names, directly or through the templates it names.
    std::set<std::string> named(const std::string& text) const {
        std::set<std::string> found;
        std::vector<const std::string*> open = {&text};
        while (!open.empty()) {
            const std::string& t = *open.back();
            open.pop_back();
            for (const auto& [name, body] : prefabText) {
                if (!found.count(name) && t.find(name) != std::string::npos) {
                    found.insert(name);
                    open.push_back(&body);
                }
            }
        }
        return found;
    }
};

inline Shipped& shipped() {
    static Shipped s;
    return s;
}

struct Outcome {
    std::optional<std::string> refusal;  // the loader's message when it refused the file
    int frames = 0;                      // frames run after a successful load
};

// Loader messages are one line that names the file at fault.
inline bool clearRefusal(const std::string& message) {
    return message.find('\n') == std::string::npos && message.find(".json") != std::string::npos;
}

inline Outcome run(std::string_view input) {
    Outcome outcome;
    if (input.empty()) return outcome;
    Shipped& s = shipped();
    const bool asTemplate = static_cast<unsigned char>(input[0]) & 1;
    const std::string text(input.substr(1));

    // A template file goes into a library of its own, beside the shipped templates it names.
    std::unique_ptr<engine::ContentLibrary> own;
    if (asTemplate) {
        const fs::path prefabs = s.scratch / "Prefabs";
        fs::remove_all(prefabs);
        fs::create_directories(prefabs);
        for (const std::string& name : s.named(text)) {
            if (name != "Fuzzed") fs::create_symlink(s.assets / "Prefabs" / (name + ".json"), prefabs / (name + ".json"));
        }
        std::ofstream(prefabs / "Fuzzed.json", std::ios::binary) << text;
        own = std::make_unique<engine::ContentLibrary>(s.scratch);
        if ((outcome.refusal = own->scan())) return outcome;
    }
    const engine::ContentLibrary* library = asTemplate ? own.get() : &s.library;
    const std::string sceneText = asTemplate ? std::string(kPlacingScene) : text;

    copiesLeft = 8;
    engine::Application app;
    engine::Runtime& rt = app.runtime();
    rt.settings() = s.settings;
    auto& catalog = rt.scenes().catalog();
    // Behaviours may ask for the shipped scenes by name while the fuzzed one runs.
    for (const std::string& name : s.library.sceneNames()) {
        catalog.add(name, [&s, name](engine::Scene& scene) { return s.library.build(name, scene); });
    }
    catalog.add("fuzz", [&](engine::Scene& scene) {
        return engine::ContentLibrary::buildFromText(sceneText, "fuzz.json", scene, library);
    });
    if ((outcome.refusal = app.loadScene("fuzz"))) return outcome;
    for (; outcome.frames < kFrames && !rt.quitRequested; ++outcome.frames) app.frame(1.0f / 60.0f);
    return outcome;
}

}  // namespace content_input
