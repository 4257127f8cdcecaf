/*
 * Writes small asset folders to disk, loads them through the content loader, and checks either the
 * objects that result or the words of the refusal. The usual path is to write JSON, install the
 * folder into a runtime, then load a scene by name; the large-scene test instead scans a library
 * and builds scenes directly. Errors travel as an optional string, where empty means success.
 * Probe receives authored values so that tests can read them back. Two folder helpers supply the
 * files: one starts empty, the other starts with links to the shipped assets.
 */
#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "engine/content/Content.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Trigger.h"
#include "tests/support/SceneFixture.h"

using engine::GameObject;
using engine::Scene;
namespace fs = std::filesystem;

namespace {

// Declares one authored field of every kind the loader reads.
class Probe : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Probe)
    int setdeger = 0;
    float olusturmasuresi = 1.0f;
    bool flag = false;
    std::string text;
    glm::vec3 randomPos{0.0f};
    glm::vec4 colour{1.0f};
    engine::Template asteroid;
    engine::Ref<GameObject> other;
    // Authored as the path of an object, but it resolves to the Trigger on that object. An object
    // without one is refused with "has no Trigger".
    engine::Ref<engine::Trigger> volume;
    engine::Ref<Probe> peer;
    // A null entry stays in the list as an empty reference, so positions match the authored array.
    std::vector<engine::Ref<GameObject>> list;
    std::vector<float> numbers;

    // These strings are the keys the JSON must use. A key that is not declared here, such as
    // "setdegr", is refused by name, so renaming one means changing the JSON in the tests below
    // too.
    void reflect(engine::Fields& f) override {
        f("setdeger", setdeger);
        f("olusturmasuresi", olusturmasuresi);
        f("flag", flag);
        f("text", text);
        f("randomPos", randomPos);
        f("colour", colour);
        f("asteroid", asteroid);
        f("other", other);
        f("volume", volume);
        f("peer", peer);
        f("list", list);
        f("numbers", numbers);
    }
};
REGISTER_BEHAVIOUR(Probe);

// An assets folder written for one test.
struct AssetsDir {
    // Must stay above root: members are initialised in declaration order, and root takes its value
    // from this one.
    testing_support::TempDir folder{"content_test"};
    fs::path root = folder.path();
    AssetsDir() {
        // write() opens a stream and does not create folders, so both must exist before a test
        // plants a file. A stream that fails to open throws nothing, and the file would simply be
        // absent.
        fs::create_directories(root / "Scenes");
        fs::create_directories(root / "Prefabs");
    }
    // The path is relative to root, and an existing file is replaced. If the name is a symbolic
    // link, the stream follows it and overwrites the target, so a linked shipped file has to be
    // removed before it is written here.
    void write(const std::string& rel, const std::string& text) const {
        std::ofstream(root / rel) << text;
    }
};

// The shipped assets, every file linked into a folder of its own, where a test adds files beside them.
struct ShippedAssetsDir : AssetsDir {
    // The base constructor has already made both subfolders, so only the files in them are linked.
    // A link keeps its target exactly as given, and a relative target would be looked up from the
    // link's own folder, so the shipped path needs to be absolute.
    ShippedAssetsDir() {
        const fs::path shipped = engine::defaultAssetsFolder();
        for (const char* sub : {"Scenes", "Prefabs"}) {
            for (const auto& e : fs::directory_iterator(shipped / sub)) fs::create_symlink(e.path(), root / sub / e.path().filename());
        }
        fs::create_symlink(shipped / "settings.json", root / "settings.json");
    }
};

// Repeats open and close depth times around inner: nested(2, "[", "", "]") gives "[[]]". It loops
// rather than recurses, so a depth of 60000 costs no stack, and the reserve is the exact final
// length.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    s.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

struct ContentTest : ::testing::Test {
    testing_support::SceneFixture fx;
    AssetsDir dir;

    // Returns the loader's error, or nullopt on success. Files must be written before this call,
    // and scenes are loaded after it.
    std::optional<std::string> install() { return engine::installContent(fx.rt(), dir.root); }
    // The path must name an object in the current scene, because the result of the lookup is
    // dereferenced at once.
    Probe* probe(const std::string& path) { return fx.scene().findPath(path)->getComponent<Probe>(); }
};

// Follows one scene from JSON to live objects: plain values, references by absolute path, a
// template named with "@", and a placed copy of that template with overrides.
TEST_F(ContentTest, SceneFileSetsFieldsReferencesAndTemplates) {
    // The references here are relative: "." is the object itself and ".." its parent. That lets
    // the same text resolve inside the template and again inside a copy.
    dir.write("Prefabs/Rock.json", R"({"name": "Rock", "tag": "astro", "shown": false,
        "components": {"Trigger": {"radius": 1.5}, "Probe": {"peer": ".", "volume": "."}},
        "children": [{"name": "core", "components": {"Probe": {"other": ".."}}}]})");
    dir.write("Scenes/build.json", R"({"scenes": ["main"]})");
    dir.write("Scenes/main.json", R"({"objects": [
        {"name": "GameControl", "tag": "GameControl", "position": [1, 0, 2], "rotation": [0, 90, 0],
         "components": {"Probe": {"setdeger": 300, "olusturmasuresi": 2.5, "flag": true, "text": "baslangıc",
            "randomPos": [7, 0, 30], "colour": "#ff800080", "asteroid": "@Rock", "other": "/Canvas/Score",
            "list": ["/Canvas", "/Canvas/Score", null], "numbers": [1, 2.5]}}},
        {"name": "Canvas", "children": [{"name": "Score", "components": {"Trigger": {}}}]},
        {"prefab": "Rock", "name": "placed", "shown": true, "components": {"Trigger": {"radius": 3}}}
    ]})");
    ASSERT_EQ(install(), std::nullopt);
    ASSERT_EQ(fx.app.loadScene("main"), std::nullopt);
    Probe* p = probe("/GameControl");
    EXPECT_EQ(p->setdeger, 300);
    EXPECT_FLOAT_EQ(p->olusturmasuresi, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->text, "baslangıc");
    EXPECT_EQ(p->randomPos, glm::vec3(7, 0, 30));
    // The colour is read as red, green, blue, alpha pairs: "#ff800080" has 80 hex for both green
    // and alpha, which is 128 of 255.
    EXPECT_NEAR(p->colour.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(p->colour.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(p->other.get(), fx.scene().findPath("/Canvas/Score"));
    // Stops the test on a wrong size, since the next line indexes the third entry.
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_FALSE(p->list[2]);
    EXPECT_EQ(p->numbers, (std::vector<float>{1.0f, 2.5f}));
    // A turn of 90 degrees about y carries +z onto +x, so forward ends with x at 1, give or take
    // rounding in the trigonometry.
    EXPECT_NEAR(fx.scene().findPath("/GameControl")->transform().forward().x, 1.0f, 1e-5f);

    // The template lives in the pool: not found, hidden as authored, with its own references.
    GameObject* rock = p->asteroid.get();
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(rock->isTemplate());
    EXPECT_EQ(rock->getComponent<Probe>()->peer.get(), rock->getComponent<Probe>());
    EXPECT_EQ(fx.scene().findWithTag("astro"), fx.scene().findPath("/placed"));

    // A placed copy keeps the template's values, takes its overrides, and points inside itself.
    GameObject* placed = fx.scene().findPath("/placed");
    EXPECT_TRUE(placed->activeInHierarchy());
    EXPECT_FLOAT_EQ(placed->getComponent<engine::Trigger>()->radius, 3.0f);
    EXPECT_EQ(placed->child("core")->getComponent<Probe>()->other.get(), placed);
    EXPECT_EQ(placed->getComponent<Probe>()->volume.get(), placed->getComponent<engine::Trigger>());
}

// Objects merge with the base by name, at the top level and among children. GameControl keeps the
// base's 3 while 100 becomes 700; Arena ends with Left, the moved Right and the new Top; "remove"
// drops Old.
TEST_F(ContentTest, LevelExtendsABaseAndOverridesValues) {
    dir.write("Scenes/base.json", R"({"abstract": true, "objects": [
        {"name": "GameControl", "components": {"Probe": {"setdeger": 100, "olusturmasuresi": 3}}},
        {"name": "Arena", "children": [{"name": "Left"}, {"name": "Right"}]},
        {"name": "Old"}]})");
    dir.write("Scenes/7.json", R"({"extends": "base", "objects": [
        {"name": "GameControl", "components": {"Probe": {"setdeger": 700}}},
        {"name": "Arena", "children": [{"name": "Right", "position": [9, 0, 0]}, {"name": "Top"}]},
        {"name": "Old", "remove": true},
        {"name": "Extra"}]})");
    dir.write("Scenes/build.json", R"({"scenes": ["7"]})");
    ASSERT_EQ(install(), std::nullopt);
    // An abstract scene serves only as something to extend, so it gets no catalog entry even
    // though its file was read.
    EXPECT_FALSE(fx.rt().scenes().catalog().contains("base"));
    ASSERT_EQ(fx.app.loadScene("7"), std::nullopt);
    EXPECT_EQ(probe("/GameControl")->setdeger, 700);
    EXPECT_FLOAT_EQ(probe("/GameControl")->olusturmasuresi, 3.0f);
    EXPECT_EQ(fx.scene().findPath("/Arena/Right")->transform().position().x, 9.0f);
    EXPECT_NE(fx.scene().findPath("/Arena/Left"), nullptr);
    EXPECT_NE(fx.scene().findPath("/Arena/Top"), nullptr);
    EXPECT_EQ(fx.scene().findPath("/Old"), nullptr);
    EXPECT_NE(fx.scene().findPath("/Extra"), nullptr);
    // The index comes from the position in build.json, not from the scene's name: "7" is listed
    // first and so has index 0.
    EXPECT_EQ(fx.rt().scenes().catalog().buildIndexOf("7"), 0);
}

struct BadCase {
    const char* what;
    const char* file;
    const char* text;
    const char* expect;  // a piece of the message
};

// Each row holds one mistake, and the message must contain the row's expected piece and name a
// .json file.
TEST_F(ContentTest, BadFilesAreRefusedWithFilePositionAndField) {
    // Positions are line and column counted from 1. The syntax row has a newline before its double
    // comma, hence "a.json:2:", and 1e999 starts at column 44 of its only line. The value
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold.
    const BadCase cases[] = {
        {"syntax", "Scenes/a.json", "{\"objects\": [\n  {\"name\": \"x\",, }]}", "a.json:2:"},
        {"unknown component", "Scenes/a.json", R"({"objects": [{"name": "x", "components": {"Nope": {}}}]})", "unknown component \"Nope\""},
        {"unknown field", "Scenes/a.json", R"({"objects": [{"name": "x", "components": {"Probe": {"setdegr": 1}}}]})", "field \"setdegr\""},
        {"wrong type", "Scenes/a.json", R"({"objects": [{"name": "x", "components": {"Probe": {"setdeger": "ten"}}}]})", "/objects/0/components/Probe/setdeger: field \"setdeger\": expected an integer"},
        {"out of range", "Scenes/a.json", R"({"objects": [{"name": "x", "components": {"Probe": {"setdeger": 4294967296}}}]})", "integer out of range"},
        {"not finite", "Scenes/a.json", R"({"objects": [{"name": "x", "position": [0, 1e999, 0]}]})", "a.json:1:44: number overflow"},
        {"missing object", "Scenes/a.json", R"({"objects": [{"name": "x", "components": {"Probe": {"other": "/nowhere"}}}]})", "no object at \"/nowhere\""},
        {"wrong component", "Scenes/a.json", R"({"objects": [{"name": "x", "components": {"Probe": {"volume": "."}}}]})", "has no Trigger"},
        {"missing template", "Scenes/a.json", R"({"objects": [{"name": "x", "components": {"Probe": {"asteroid": "@Ghost"}}}]})", "no template named \"Ghost\""},
        {"extends loop", "Scenes/a.json", R"({"extends": "a", "objects": []})", "loops back to \"a\""},
        {"bad key", "Scenes/a.json", R"({"objects": [{"name": "x", "colour": 1}]})", "field \"colour\""},
        {"unnamed", "Scenes/a.json", R"({"objects": [{"tag": "x"}]})", "every object needs a name"},
        {"self-containing template", "Prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})", "contains itself"},
        {"absolute path in template", "Prefabs/Loop.json", R"({"name": "Loop", "components": {"Probe": {"other": "/GameControl"}}})", "relative paths"},
        {"bad scene file name", "Scenes/..x.json", R"({"objects": []})", "file name"},
        {"unknown picture mesh", "Scenes/a.json", R"({"objects": [{"name": "x", "components": {"MeshPicture": {"mesh": "fighter10"}}}]})", "unknown mesh \"fighter10\""},
        {"locked binding", "Scenes/a.json", R"({"objects": [{"name": "x", "components": {"Button": {"lockedTarget": ".", "lockedOperation": "nope"}}}]})", "locked binding"},
    };
    for (const BadCase& c : cases) {
        // A fresh runtime and folder for each row, so nothing left by one refused file can affect
        // the next.
        testing_support::SceneFixture local;
        AssetsDir d;
        d.write(c.file, c.text);
        // rfind with position 0 can match only at the start, so this is a prefix test. Template
        // rows get a scene that refers to "@Loop", so there is something to load if installing
        // alone does not refuse the template.
        const bool templateCase = std::string(c.file).rfind("Prefabs/", 0) == 0;
        if (templateCase) d.write("Scenes/a.json", R"({"objects": [{"name": "user", "components": {"Probe": {"asteroid": "@Loop"}}}]})");
        std::optional<std::string> err = engine::installContent(local.rt(), d.root);
        // A mistake may surface at install or only when the scene is built; either counts as a
        // refusal.
        if (!err) err = local.app.loadScene("a");
        ASSERT_TRUE(err.has_value()) << c.what;
        EXPECT_NE(err->find(c.expect), std::string::npos) << c.what << ": " << *err;
        EXPECT_NE(err->find(".json"), std::string::npos) << c.what << ": " << *err;
    }
}

TEST_F(ContentTest, AbsurdNestingIsRefused) {
    std::string deep = R"({"name": "n"})";
    // Wraps from the inside out, giving 41 objects one within another. That is only 83 arrays and
    // objects deep in the JSON, well under the 256 named in the next test, so the limit on nested
    // objects is what has to trip.
    for (int i = 0; i < 40; ++i) deep = R"({"name": "n", "children": [)" + deep + "]}";
    dir.write("Scenes/a.json", R"({"objects": [)" + deep + "]}");
    auto err = install();
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("nested deeper"), std::string::npos) << *err;
}

TEST(ContentLoaderTest, HostileFilesBesideTheShippedOnesAreRefusedInOneLineNamingTheFile) {
    struct Hostile {
        const char* what;
        std::function<void(const AssetsDir&)> plant;
        const char* names;   // the file the message must name
        const char* expect;  // a piece of the message
    };
    // The system's own words for a link that loops (glibc and the browser build's libc differ).
    const std::string loop = std::generic_category().message(ELOOP);
    // Left open just before the value of randomPos. The case that uses it appends a value and then
    // "}}}]}" to close the component, the component map, the object, the list and the file.
    const std::string level = R"({"extends": "level_base", "objects": [{"name": "GameControl", "components": {"GameControl": {"randomPos": )";
    // Writes n templates, stem0 to stem(n-1), where each places the given number of copies of the
    // next and the last is empty, plus a scene that places stem0. The returned lambda captures by
    // value because it runs after this call has ended.
    auto chain = [](const char* stem, int n, int copies) {
        return [=](const AssetsDir& d) {
            for (int i = 0; i < n; ++i) {
                std::string kids;
                for (int c = 0; c < copies; ++c)
                    kids += std::string(c ? ", " : "") + "{\"prefab\": \"" + stem + std::to_string(i + 1) + "\", \"name\": \"c" + std::to_string(c) + "\"}";
                d.write(std::string("Prefabs/") + stem + std::to_string(i) + ".json",
                        i + 1 < n ? "{\"children\": [" + kids + "]}" : "{}");
            }
            d.write("Scenes/hostile.json", std::string(R"({"objects": [{"prefab": ")") + stem + "0\", \"name\": \"placed\"}]}");
        };
    };
    // The rows keep bare pointers, so the loop string has to outlive them. The two chains trip
    // different limits: Chain has 40 levels but a single object at each, while Twice stays at 24
    // levels, under 32, yet doubles each time to 2^24 - 1, or 16,777,215 objects.
    const Hostile cases[] = {
        {"a list nested 60000 deep in a level's field",
         [&](const AssetsDir& d) { d.write("Scenes/hostile.json", level + nested(60000, "[", "", "]") + "}}}]}"); },
         "Scenes/hostile.json:1:", "values nested deeper than 256"},
        {"objects nested 60000 deep in a template",
         [](const AssetsDir& d) { d.write("Prefabs/Deep.json", nested(60000, R"({"name": "n", "children": [)", R"({"name": "n"})", "]}")); },
         "Prefabs/Deep.json:1:", "values nested deeper than 256"},
        {"a loop of two links among the scenes",
         [](const AssetsDir& d) {
             // A link may be created before its target exists, and a relative target is resolved
             // from the link's folder. Either link may be the first one read, so the row expects
             // only "Scenes/" in the message.
             fs::create_symlink("b.json", d.root / "Scenes" / "a.json");
             fs::create_symlink("a.json", d.root / "Scenes" / "b.json");
         },
         "Scenes/", loop.c_str()},
        {"a template linked to itself",
         [](const AssetsDir& d) { fs::create_symlink("Self.json", d.root / "Prefabs" / "Self.json"); }, "Prefabs/Self.json",
         loop.c_str()},
        {"a scene linked to nothing", [](const AssetsDir& d) { fs::create_symlink("gone.json", d.root / "Scenes" / "dangling.json"); },
         "Scenes/dangling.json", "No such file"},
        {"the templates folder a link to itself",
         [](const AssetsDir& d) {
             // The folder has to go first, as a link cannot be created over an existing name.
             // remove_all deletes the links inside without following them, so the shipped files
             // stay.
             fs::remove_all(d.root / "Prefabs");
             fs::create_symlink("Prefabs", d.root / "Prefabs");
         },
         "/Prefabs: cannot be read", loop.c_str()},
        {"a scene of 9 MiB", [](const AssetsDir& d) { d.write("Scenes/huge.json", std::string(9u << 20, ' ') + "{}"); },
         "Scenes/huge.json", "larger than 8 MiB"},
        {"a settings file of 9 MiB",
         [](const AssetsDir& d) {
             // Removes the link before writing; otherwise the write would go through it into the
             // shipped settings file.
             fs::remove(d.root / "settings.json");
             d.write("settings.json", "{\"a\": \"" + std::string(9u << 20, 'x') + "\"}");
         },
         "settings.json", "larger than 8 MiB"},
        {"templates placing each other 40 deep", chain("Chain", 40, 1), "Prefabs/Chain", "templates nested deeper than 32"},
        {"templates placing two of the next, 24 times", chain("Twice", 24, 2), ".json", "more than 200000 objects"},
    };
    {
        // The links alone are the shipped game: it installs and a level builds.
        testing_support::SceneFixture fx;
        ShippedAssetsDir d;
        ASSERT_EQ(engine::installContent(fx.rt(), d.root), std::nullopt);
        ASSERT_EQ(fx.app.loadScene("1"), std::nullopt);
    }
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::SceneFixture fx;
        ShippedAssetsDir d;
        c.plant(d);
        std::optional<std::string> err = engine::installContent(fx.rt(), d.root);
        // Kept before err is reused for the load, because only a refusal at load leaves an
        // installed game whose level "1" can still be tried.
        const bool atInstall = err.has_value();
        if (!err) err = fx.app.loadScene("hostile");
        ASSERT_TRUE(err.has_value());
        // The message must be a single line, even when it quotes the system's own words.
        EXPECT_EQ(err->find('\n'), std::string::npos) << *err;
        EXPECT_NE(err->find(c.names), std::string::npos) << *err;
        EXPECT_NE(err->find(c.expect), std::string::npos) << *err;
        // The shipped scenes are untouched by a refused hostile one.
        if (!atInstall) {
            EXPECT_EQ(fx.app.loadScene("1"), std::nullopt);
        }
        // Shortened for the printed log only; the checks above saw the whole message.
        const std::string shown = err->size() > 160 ? err->substr(0, 160) + "..." : *err;
        std::printf("[loader] %s: refused %s: %s\n", c.what, atInstall ? "at install" : "at load", shown.c_str());
    }
}

// The fewest seconds that building the named scene of LIB took in three tries.
// Builds the scene once; its object count and the seconds it took.
std::pair<std::size_t, double> timedBuild(const engine::ContentLibrary& lib, engine::Runtime& rt, const std::string& name) {
    Scene scene(rt, "scratch");
    // The clock starts after the scene is constructed and stops before it is destroyed, so only
    // the build is timed. A steady clock is not moved by changes to the system time.
    const auto t0 = std::chrono::steady_clock::now();
    const auto err = lib.build(name, scene);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The streamed part is evaluated only when the expectation fails, and then err holds a
    // message, so the dereference is valid.
    EXPECT_EQ(err, std::nullopt) << *err;
    return {scene.objects().size(), seconds};
}

// Large scenes of each shape build whole. How their time grows is printed here and measured in
// bench/startup.cpp ("a 40,000-object level over a 4,000-object one"); no test asserts a time.
TEST(ContentLoaderTest, LargeScenesOfEveryShapeBuildWholeAndTheirGrowthIsPrinted) {
    struct Shape {
        const char* what;
        std::function<std::string(int n)> scene;
    };
    // Joins n generated objects with commas, so two from named give o0 and o1 with one separator
    // and none trailing.
    auto many = [](int n, const std::function<std::string(int)>& one) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? ",\n" : "") + one(i);
        return s;
    };
    auto named = [](int i) { return R"({"name": "o)" + std::to_string(i) + "\"}"; };
    // Each shape is a different way for cost to grow with n. In the last, object i refers to
    // object n - 1 - i, so with 3000 objects o0 points at o2999, and the first half refer to
    // objects that come later in the file.
    const Shape shapes[] = {
        {"objects added to the shipped level base",
         [&](int n) { return R"({"extends": "level_base", "objects": [)" + many(n, named) + "]}"; }},
        {"children of one object",
         [&](int n) { return R"({"extends": "level_base", "objects": [{"name": "p", "children": [)" + many(n, named) + "]}]}"; }},
        {"copies of a shipped template, each with its own child overridden",
         [&](int n) {
             return R"({"extends": "level_base", "objects": [)" + many(n, [](int i) {
                        return R"({"prefab": "Asteroid01", "name": "a)" + std::to_string(i) + R"(", "children": [{"name": "x"}]})";
                    }) + "]}";
         }},
        {"objects that refer to each other by path",
         [&](int n) {
             return R"({"extends": "level_base", "objects": [)" + many(n, [n](int i) {
                        return R"({"name": "o)" + std::to_string(i) + R"(", "components": {"Probe": {"other": "/o)" +
                               std::to_string(n - 1 - i) + R"("}}})";
                    }) + "]}";
         }},
    };
    constexpr int kSmall = 3000, kLarge = 30000;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        ShippedAssetsDir d;
        d.write("Scenes/small.json", shape.scene(kSmall));
        d.write("Scenes/large.json", shape.scene(kLarge));
        // The level base's own objects come with every build; the base alone is what to take off.
        d.write("Scenes/none.json", R"({"extends": "level_base", "objects": []})");
        engine::ContentLibrary lib(d.root);
        // Scanning comes before any build, and the three scene files must already be on disk when
        // it runs.
        ASSERT_EQ(lib.scan(), std::nullopt);
        testing_support::SceneFixture fx;
        const auto [baseObjects, none] = timedBuild(lib, fx.rt(), "none");
        const auto [smallObjects, smallSeconds] = timedBuild(lib, fx.rt(), "small");
        const auto [largeObjects, largeSeconds] = timedBuild(lib, fx.rt(), "large");
        // At least, not exactly: a template copy can bring several objects, and the children shape
        // adds a parent. The whole-number division below drops that parent, as 3001 / 3000 and
        // 30001 / 30000 both give 1.
        EXPECT_GE(smallObjects, baseObjects + kSmall);
        EXPECT_GE(largeObjects, baseObjects + kLarge);
        // Each added object brings the same number of objects with it, at either size.
        EXPECT_EQ((largeObjects - baseObjects) / kLarge, (smallObjects - baseObjects) / kSmall);
        // Takes off the time of the base alone. Noise can make the small difference zero or
        // negative, so it is held to at least a microsecond before it is used as a divisor.
        const double small = std::max(smallSeconds - none, 1e-6), large = largeSeconds - none;
        const double growth = large / small;
        std::printf("[loader] %s: %d of them build in %.1f ms, %d in %.1f ms: %.1f times the work for 10 times the objects\n",
                    shape.what, kSmall, small * 1e3, kLarge, large * 1e3, growth);
    }
}

// A scene name is looked up in the catalog and is not a file path. Several of these names would
// reach the real Menu file if joined to a folder, so a lookup by path would show up here.
TEST_F(ContentTest, UnknownSceneNamesNeverBecomePaths) {
    dir.write("Scenes/Menu.json", R"({"objects": [{"name": "m"}]})");
    dir.write("Scenes/build.json", R"({"scenes": ["Menu"]})");
    ASSERT_EQ(install(), std::nullopt);
    ASSERT_EQ(fx.app.loadScene("Menu"), std::nullopt);
    // The explicit length of 5 keeps the zero byte inside the name; without it the string would
    // end at "Me".
    for (const std::string& name : std::vector<std::string>{"../Scenes/Menu", "/etc/passwd", "Menu.json", std::string("Me\0nu", 5), "Scenes/Menu"}) {
        fx.rt().scenes().load(name);
        // Runs a step before checking, so that a load put off until the next frame would be
        // noticed as well.
        fx.step();
        EXPECT_EQ(fx.rt().scenes().currentName(), "Menu");
        EXPECT_FALSE(fx.rt().scenes().catalog().contains(name));
    }
}

}  // namespace
