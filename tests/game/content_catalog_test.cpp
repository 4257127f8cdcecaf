#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

namespace {

// Every shipped scene builds: each reference, template and button binding resolves, and the
// build order names only scenes that exist, the opening scene first.
TEST(ShippedContentTest, EverySceneOfTheCatalogLoadsAndStepsAFrame) {
    testing_support::SceneFixture fx;
    ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt);
    const auto& catalog = fx.rt().scenes().catalog();
    ASSERT_FALSE(catalog.buildOrder().empty());
    EXPECT_EQ(catalog.buildOrder().front(), "intro");
    int loaded = 0;
    for (const std::string& name : catalog.names()) {
        SCOPED_TRACE(name);
        auto err = fx.app.loadScene(name);
        ASSERT_EQ(err, std::nullopt) << *err;
        fx.step();
        ++loaded;
    }
    for (const char* level : {"1", "30", "60", "Menu", "gecis", "9999", "Endless", "1pre", "60pre"})
        EXPECT_TRUE(catalog.contains(level)) << level;
    std::printf("[content] %d scenes loaded and stepped\n", loaded);
}

// "class.operation", put together piece by piece (GCC 12 misreads a chain of string additions).
std::string qualified(std::string_view cls, std::string_view op) {
    std::string out(cls);
    out += '.';
    out += op;
    return out;
}

// What the shipped build puts in a player's way: the behaviours on its objects and templates, and
// the operations its buttons and sliders call, as "class.operation".
struct InPlay {
    std::set<std::string> behaviours;
    std::set<std::string> operations;

    void bind(const engine::OpBinding& b) {
        engine::GameObject* target = b.target.get();
        if (!target || !b.bound()) return;
        std::vector<std::string> names{b.operation};
        names.insert(names.end(), b.alsoCall.begin(), b.alsoCall.end());
        for (const std::string& name : names) {
            for (const auto& c : target->components()) {
                if (!b.component.empty() && b.component != c->typeName()) continue;
                engine::Operation op;
                if (!engine::findOperation(*c, name, op)) continue;
                operations.insert(qualified(c->typeName(), name));
                break;
            }
        }
    }
    void collect(const engine::Scene& scene) {
        for (const auto& o : scene.objects()) {
            for (const auto& c : o->components()) {
                if (engine::Registry::instance().isBehaviour(c->typeName())) behaviours.insert(c->typeName());
                if (auto* button = dynamic_cast<engine::Button*>(c.get())) {
                    bind(button->onClick);
                    bind(button->onLocked);
                }
                if (auto* slider = dynamic_cast<engine::Slider*>(c.get())) bind(slider->onChange);
            }
        }
    }
};

// The README's list of what no shipped scene uses, each with its reason: "- `name`: reason".
std::set<std::string> readmeUnused() {
    std::ifstream in(std::filesystem::path(SHOOTER_SOURCE_DIR) / "README.md");
    std::set<std::string> out;
    std::string line;
    bool inList = false;
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0) inList = line.find("no shipped scene uses") != std::string::npos;
        if (!inList || line.rfind("- `", 0) != 0) continue;
        const auto end = line.find('`', 3);
        if (end != std::string::npos) out.insert(line.substr(3, end - 3));
    }
    return out;
}

// The game's own behaviours, one source file each; the tests' stand-ins are registered too.
std::set<std::string> gameBehaviours() {
    std::set<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(SHOOTER_SOURCE_DIR) / "Assets" / "Scripts"))
        if (e.path().extension() == ".cpp") files.insert(e.path().stem().string());
    std::set<std::string> out;
    for (const std::string& name : engine::Registry::instance().names())
        if (engine::Registry::instance().isBehaviour(name) && files.count(name)) out.insert(name);
    return out;
}

// Every behaviour and every button operation is met in the shipped game, but for the few the
// README lists with a reason; a listed one that is in play after all is a stale entry.
TEST(ShippedContentTest, EveryBehaviourAndButtonOperationIsInPlayOrListedWithAReason) {
    testing_support::SceneFixture fx;
    ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt);
    InPlay inPlay;
    for (const std::string& name : fx.rt().scenes().catalog().buildOrder()) {
        SCOPED_TRACE(name);
        auto err = fx.app.loadScene(name);
        ASSERT_EQ(err, std::nullopt) << *err;
        inPlay.collect(fx.scene());
    }
    const std::set<std::string> unused = readmeUnused();
    std::set<std::string> listed;
    const std::set<std::string> behaviours = gameBehaviours();
    ASSERT_GT(behaviours.size(), 50u);
    for (const std::string& name : behaviours) {
        const bool used = inPlay.behaviours.count(name) != 0;
        listed.insert(name);
        if (unused.count(name)) {
            EXPECT_FALSE(used) << name << " is in play but the README lists it as unused";
            continue;
        }
        EXPECT_TRUE(used) << "behaviour " << name << " is on no scene or template of the build";
        if (!used) continue;
        auto instance = engine::Registry::instance().create(name);
        // "class.*" stands for every operation of a class that code calls rather than a button.
        const std::string all = qualified(name, "*");
        listed.insert(all);
        engine::forEachOperation(*instance, [&](const engine::Operation& op) {
            const std::string full = qualified(name, op.name);
            listed.insert(full);
            if (unused.count(full) || unused.count(all))
                EXPECT_FALSE(inPlay.operations.count(full)) << full << " is in play but the README lists it as unused";
            else
                EXPECT_TRUE(inPlay.operations.count(full)) << "operation " << full << " is bound by no button or slider of the build";
            return true;
        });
    }
    for (const std::string& name : unused) EXPECT_TRUE(listed.count(name)) << "the README lists " << name << ", which does not exist";
}

}  // namespace
