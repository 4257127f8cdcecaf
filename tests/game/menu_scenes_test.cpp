// The shipped opening, menu, credits and hangar scenes, driven through taps where a player taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Assets/Scripts/Enemies/bosshareket.h"
#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Level/bosskod.h"
#include "Assets/Scripts/Menus/ButtonControl.h"
#include "engine/app/Screenshot.h"
#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MeshPicture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 60;

struct Game {
    testing_support::SceneFixture fx;

    enum class Levels { StoodIn, Shipped };
    // The real content; unless asked for, the levels are stood in for by empty scenes, so that
    // these runs stay short and only show where the menus lead.
    explicit Game(const fs::path* storeFile = nullptr, Levels levels = Levels::StoodIn) {
        if (storeFile) fx.rt().setStore(engine::ProgressStore::open(*storeFile));
        if (auto err = engine::installContent(fx.rt(), engine::defaultAssetsFolder())) throw std::runtime_error(*err);
        if (levels == Levels::StoodIn)
            for (int n = 1; n <= kLevels; ++n)
                rt().scenes().catalog().add(
                    std::to_string(n), [](engine::Scene&) -> std::optional<std::string> { return std::nullopt; }, false);
    }

    engine::Runtime& rt() { return fx.rt(); }
    engine::ProgressStore& store() { return rt().store(); }
    const std::string& current() { return rt().scenes().currentName(); }
    const std::string& opening() { return rt().scenes().catalog().buildOrder().front(); }

    void open(const std::string& name) {
        auto err = fx.app.loadScene(name);
        ASSERT_EQ(err, std::nullopt) << *err;
        fx.step();
    }
    // A launch of the game: the first scene of the build.
    void launch() { open(opening()); }

    engine::GameObject* find(const std::string& path) { return fx.scene().findPath(path); }
    bool shown(const std::string& path) {
        engine::GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }

    // Where the widget at `path` is laid out now; fails when it is not on the screen.
    engine::UiRect rectOf(const std::string& path, const engine::Widget* w) {
        auto elements = engine::layoutUi(fx.scene(), rt().screenSize);
        const engine::UiElement* e = engine::findElement(elements, w);
        if (!e) {
            ADD_FAILURE() << path << " is not laid out";
            return {};
        }
        return e->rect;
    }
    void tap(glm::vec2 p) {
        rt().input().touchEvent(0, engine::TouchPhase::Began, p);
        fx.step();
        rt().input().touchEvent(0, engine::TouchPhase::Ended, p);
        fx.step();
    }
    // A finger taps the button where it is drawn, if it can be seen and is not covered.
    void press(const std::string& path) {
        engine::GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << "no object at " << path;
        auto* button = o->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path << " is not a button";
        const glm::vec2 p = rectOf(path, button).center();
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= rt().screenSize.x && p.y <= rt().screenSize.y) << path << " is off the screen";
        auto elements = engine::layoutUi(fx.scene(), rt().screenSize);
        const engine::UiElement* top = engine::hitTest(elements, p);
        ASSERT_TRUE(top && top->widget == button) << path << " is covered";
        tap(p);
    }
    // One finger on each button, all down in one frame and all up in the next.
    void pressTogether(const std::vector<std::string>& paths) {
        std::vector<glm::vec2> at;
        for (const std::string& path : paths) {
            auto* button = find(path) ? find(path)->getComponent<engine::Button>() : nullptr;
            ASSERT_NE(button, nullptr) << path << " is not a button";
            at.push_back(rectOf(path, button).center());
        }
        for (const auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
            for (std::size_t i = 0; i < at.size(); ++i) rt().input().touchEvent(static_cast<int>(i), phase, at[i]);
            fx.step();
        }
    }
    // A finger goes down at `from` and moves to `to` in a few frames; it stays down.
    void drag(glm::vec2 from, glm::vec2 to) {
        rt().input().touchEvent(0, engine::TouchPhase::Began, from);
        fx.step();
        constexpr int kSteps = 5;
        for (int i = 1; i <= kSteps; ++i) {
            rt().input().touchEvent(0, engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / kSteps));
            fx.step();
        }
    }
    void lift(glm::vec2 at) {
        rt().input().touchEvent(0, engine::TouchPhase::Ended, at);
        fx.step();
    }
    // A tap on the bar at `along` (0 left end .. 1 right end).
    void tapBar(const std::string& path, float along) {
        auto* bar = find(path)->getComponent<engine::Scrollbar>();
        const engine::UiRect r = rectOf(path, bar);
        tap({r.min.x + along * r.size().x, r.center().y});
    }
};

fs::path tempStore(const char* tag) {
    const fs::path file = fs::temp_directory_path() / ("menu_scenes_" + std::string(tag) + "_" + std::to_string(::getpid()) + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    return file;
}

}  // namespace

TEST(MenuScenes, TheOpeningSceneShowsOnTheFirstLaunchAndAgainAfterTheWipe) {
    const fs::path file = tempStore("launches");
    {
        Game g(&file);
        const auto& order = g.rt().scenes().catalog().buildOrder();
        ASSERT_GE(order.size(), 3u);
        EXPECT_EQ(order[1], "Menu");
        EXPECT_EQ(order[2], "Credits");
        g.launch();
        ASSERT_EQ(g.current(), g.opening());
        g.press("/IntroCanvas/Start");
        EXPECT_TRUE(g.shown("/IntroCanvas/Logo"));
        g.fx.run(3.0f);
        EXPECT_EQ(g.current(), g.opening()) << "the first level waits for the logo";
        g.fx.run(0.3f);
        EXPECT_EQ(g.current(), "1");
    }
    {
        Game g(&file);
        g.launch();
        ASSERT_EQ(g.current(), "Menu") << "a later launch skips the opening scene";
        g.press("/MenuCanvas/SettingsButton");
        g.press("/MenuCanvas/Settings/Panel/Reset");
        g.press("/MenuCanvas/Message/Box/Yes");
    }
    {
        Game g(&file);
        g.launch();
        EXPECT_EQ(g.current(), g.opening()) << "the wipe forgets the first launch too";
        EXPECT_TRUE(g.shown("/IntroCanvas/Start"));
    }
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
}

TEST(MenuScenes, ALevelButtonOnEachPageLeadsToItsHangar) {
    struct Case {
        int level;
        float bar;  // where the player taps the page bar first
    };
    Game g;
    for (const Case& c : {Case{2, 0.0f}, Case{21, 0.5f}, Case{60, 1.0f}}) {
        SCOPED_TRACE(c.level);
        g.store().setInt(std::to_string(c.level), 1);
        g.open("Menu");
        g.press("/MenuCanvas/Play");
        const std::string pages = "/MenuCanvas/GameMode/LevelSelect/";
        if (c.bar > 0.0f) g.tapBar(pages + "Scroll", c.bar);
        g.fx.run(0.5f);  // the pages settle on the nearest one
        g.press(pages + "Pages/Page" + std::to_string((c.level - 1) / 20 + 1) + "/" + std::to_string(c.level));
        EXPECT_EQ(g.current(), std::to_string(c.level) + "pre");
    }
}

const std::string kPages = "/MenuCanvas/GameMode/LevelSelect/Pages/";

float pageBar(Game& g) { return g.find("/MenuCanvas/GameMode/LevelSelect/Scroll")->getComponent<engine::Scrollbar>()->value; }

const engine::UiElement* laidOut(Game& g, const std::vector<engine::UiElement>& ui, const std::string& path) {
    return engine::findElement(ui, g.find(path)->getComponent<engine::Button>());
}

TEST(MenuScenes, SwipingTheLevelPagesTurnsThemAndTheyComeToRestOnAPage) {
    Game g;
    g.store().setInt("2", 1);
    g.open("Menu");
    g.press("/MenuCanvas/Play");
    ASSERT_FLOAT_EQ(pageBar(g), 0.0f);
    struct Case {
        const char* startOn;  // the open level button the swipe begins on
        float dx;             // screen pixels, + to the right
        float page;           // where the bar rests afterwards
    };
    const Case cases[] = {
        {"Page1/2", -250.0f, 0.5f},   // a short swipe to the left turns one page
        {"Page2/22", -500.0f, 1.0f},  // (a locked button takes the press, and is swiped too)
        {"Page3/41", 60.0f, 0.5f},    // a small swipe back still turns a page
        {"Page2/22", 900.0f, 0.0f},   // past the first page, held at it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startOn);
        const glm::vec2 from = g.rectOf(c.startOn, g.find(kPages + c.startOn)->getComponent<engine::Button>()).center();
        const glm::vec2 to = from + glm::vec2(c.dx, 0.0f);
        const float before = pageBar(g);
        g.drag(from, to);
        EXPECT_NE(pageBar(g), before) << "the pages move with the finger";
        g.lift(to);
        ASSERT_EQ(g.current(), "Menu") << "a swipe presses nothing";
        g.fx.run(1.5f);
        EXPECT_NEAR(pageBar(g), c.page, 0.01f);
    }
    // The pages follow the finger while it is down.
    const glm::vec2 from{600.0f, 700.0f};
    g.drag(from, from + glm::vec2(-180.0f, 0.0f));
    EXPECT_NEAR(pageBar(g), 180.0f / 1440.0f, 1e-4f);
    // A second finger closes the panel mid-swipe: the swipe ends with it and the next visit
    // starts afresh.
    const glm::vec2 close = g.rectOf("close", g.find("/MenuCanvas/GameMode/Close")->getComponent<engine::Button>()).center();
    for (const auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
        g.rt().input().touchEvent(1, phase, close);
        g.fx.step();
    }
    ASSERT_FALSE(g.shown("/MenuCanvas/GameMode"));
    g.lift(from + glm::vec2(-180.0f, 0.0f));
    g.press("/MenuCanvas/Play");
    g.fx.run(1.5f);
    g.press(kPages + "Page1/2");
    EXPECT_EQ(g.current(), "2pre");
}

TEST(MenuScenes, ALevelPageBarLetGoBetweenPagesComesToRestOnTheNearest) {
    Game g;
    g.open("Menu");
    g.press("/MenuCanvas/Play");
    struct Case {
        float along;  // where the bar is tapped
        float page;
    };
    for (const Case& c : {Case{0.4f, 0.5f}, Case{0.7f, 1.0f}, Case{0.2f, 0.0f}, Case{0.6f, 0.5f}}) {
        SCOPED_TRACE(c.along);
        g.tapBar("/MenuCanvas/GameMode/LevelSelect/Scroll", c.along);
        g.fx.run(1.5f);
        EXPECT_NEAR(pageBar(g), c.page, 0.01f);
    }
}

TEST(MenuScenes, LevelButtonsOutsideThePagesWindowAreNeitherDrawnNorPressed) {
    Game g;
    for (int n = 1; n <= kLevels; ++n) g.store().setInt(std::to_string(n), 1);
    g.open("Menu");
    g.press("/MenuCanvas/Play");
    auto ui = engine::layoutUi(g.fx.scene(), g.rt().screenSize);
    EXPECT_NE(laidOut(g, ui, kPages + "Page1/4"), nullptr);
    for (const char* away : {"Page2/21", "Page2/40", "Page3/60"}) EXPECT_EQ(laidOut(g, ui, kPages + away), nullptr) << away;

    // Half a button's width of level 21 shows at the window's right edge, the rest lies over
    // the margin beside it.
    const engine::UiRect window = engine::findElement(ui, g.find("/MenuCanvas/GameMode/LevelSelect")->getComponent<engine::Widget>())->rect;
    const glm::vec2 from{window.max.x - 100.0f, 700.0f};
    g.drag(from, from - glm::vec2(120.0f, 0.0f));
    ui = engine::layoutUi(g.fx.scene(), g.rt().screenSize);
    const engine::UiElement* edge = laidOut(g, ui, kPages + "Page2/21");
    ASSERT_NE(edge, nullptr);
    ASSERT_LT(edge->rect.min.x, window.max.x);
    ASSERT_GT(edge->rect.max.x, window.max.x);
    ASSERT_LT(window.max.x, g.rt().screenSize.x) << "the margin is on the screen";
    EXPECT_EQ(laidOut(g, ui, kPages + "Page2/22"), nullptr) << "wholly outside the window";
    const float y = edge->rect.center().y;
    const engine::UiElement* inside = engine::hitTest(ui, {window.max.x - 5.0f, y});
    EXPECT_TRUE(inside && inside->widget == edge->widget) << "its visible part is pressed";
    const engine::UiElement* beside = engine::hitTest(ui, {window.max.x + 5.0f, y});
    EXPECT_FALSE(beside && beside->widget == edge->widget) << "its part outside the window is not";
    // A second finger tapping there, while the first holds the pages, opens no level.
    for (const auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
        g.rt().input().touchEvent(1, phase, {window.max.x + 5.0f, y});
        g.fx.step();
    }
    EXPECT_EQ(g.current(), "Menu");
    g.lift(from - glm::vec2(120.0f, 0.0f));
}

TEST(MenuScenes, EveryHangarOffersPlayAfterAMomentAndPlaysItsOwnLevel) {
    Game g;
    for (int n = 1; n <= kLevels; ++n) {
        const std::string level = std::to_string(n);
        g.open(level + "pre");
        g.fx.run(3.9f);
        ASSERT_FALSE(g.shown("/HangarCanvas/Play")) << level << "pre: Play waits while the hangar is looked at";
        g.fx.run(0.2f);
        g.press("/HangarCanvas/Play");
        ASSERT_EQ(g.current(), level);
    }
}

TEST(MenuScenes, AShopVisitFromTheHangarBuysAndReturnsWithThePurchase) {
    Game g;
    g.store().setInt("unlock", 550);
    g.open("7pre");
    EXPECT_FALSE(g.shown("/HangarCanvas/Fighter2"));
    g.press("/HangarCanvas/FighterShopButton");
    ASSERT_EQ(g.current(), "Menu");
    g.fx.step(2);  // the menu opens the asked-for panel, whose shop redraws from the store a frame later
    ASSERT_TRUE(g.shown("/MenuCanvas/FighterShop"));
    g.press("/MenuCanvas/FighterShop/Sparrow/Buy");
    EXPECT_EQ(g.store().getInt("unlock"), 350);
    EXPECT_EQ(g.store().getInt("sparrowal"), 1);
    EXPECT_EQ(g.store().getInt("hangioyuncu"), 2);
    g.fx.run(2.6f);  // the purchase announcement
    g.press("/MenuCanvas/FighterShop/Resume");
    ASSERT_EQ(g.current(), "7pre");
    g.fx.step();
    EXPECT_TRUE(g.shown("/HangarCanvas/Fighter2"));
    EXPECT_EQ(g.find("/HangarCanvas/Fighter2/Selected")->getComponent<engine::Label>()->text, "Selected");

    // The menu's own upgrade shop sells with what is left, and no more.
    g.open("Menu");
    g.press("/MenuCanvas/Upgrades");
    g.fx.step();
    ASSERT_TRUE(g.shown("/MenuCanvas/UpgradeShop"));
    EXPECT_FALSE(g.find("/MenuCanvas/UpgradeShop/Rx3/Buy")->getComponent<engine::Button>()->interactable);
    g.press("/MenuCanvas/UpgradeShop/Rx2/Buy");
    EXPECT_EQ(g.store().getInt("unlock"), 50);
    EXPECT_EQ(g.store().getInt("rx2al"), 1);
    EXPECT_EQ(g.store().getInt("hangiupgrade"), 3);
}

TEST(MenuScenes, TwoFingersOnTwoBuyButtonsBuyOnlyWhatTheBalanceCovers) {
    struct Case {
        const char* opener;  // the menu button that opens the shop
        const char* shop;
        const char* rows[2];
        const char* flags[2];
        int balance;  // covers either item, not both
    };
    const Case cases[] = {
        {"Hangar", "FighterShop", {"Sparrow", "Seahawk"}, {"sparrowal", "seahawkal"}, 400},
        {"Upgrades", "UpgradeShop", {"Particle", "Rx2"}, {"particleal", "rx2al"}, 400},
        {"SecretOpen", "SecretShop", {"SfcRex", "RedBee"}, {"sfcal", "redbeeal"}, 3500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shop);
        Game g;
        g.store().setInt("secretweaponshangar", 1);
        g.store().setInt("unlock", c.balance);
        g.open("Menu");
        g.press(std::string("/MenuCanvas/") + c.opener);
        g.fx.step();
        const std::string shop = std::string("/MenuCanvas/") + c.shop + "/";
        g.pressTogether({shop + c.rows[0] + "/Buy", shop + c.rows[1] + "/Buy"});
        EXPECT_EQ(g.store().getInt(c.flags[0]) + g.store().getInt(c.flags[1]), 1) << "exactly one is bought";
        EXPECT_GE(g.store().getInt("unlock"), 0);
    }
}

TEST(MenuScenes, TheCreditsAreReachedFromTheSettingsAndLeadBack) {
    Game g;
    g.open("Menu");
    g.press("/MenuCanvas/SettingsButton");
    g.press("/MenuCanvas/Settings/Panel/Credits");
    ASSERT_EQ(g.current(), "Credits");
    g.fx.run(9.2f);
    g.press("/CreditsCanvas/Next");
    EXPECT_EQ(g.current(), "Menu");
}

namespace {

std::string pathOf(const engine::GameObject& o) {
    return (o.parent() ? pathOf(*o.parent()) : std::string()) + "/" + o.name();
}

bool isAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    for (const engine::GameObject* p = b; p; p = p->parent())
        if (p == a) return true;
    return false;
}

// What a player sees of a widget: a label with no text or a clear panel draws nothing.
bool drawsSomething(const engine::Widget& w) {
    if (auto* l = dynamic_cast<const engine::Label*>(&w)) return !l->text.empty() && l->color.a > 0.0f;
    if (auto* p = dynamic_cast<const engine::Panel*>(&w)) return p->color.a > 0.0f;
    return true;
}

// The labels among `front` whose text, as drawn, reaches beyond their own rect (a line too long
// for it, a font too big): each label is drawn once more without its text, and every pixel that
// changes must lie inside its rect. Drawn at half size, which keeps it quick.
std::vector<std::string> textSpills(Game& g, const std::vector<const engine::UiElement*>& front) {
    constexpr int kHalf = 2;
    const int w = static_cast<int>(g.rt().screenSize.x) / kHalf, h = static_cast<int>(g.rt().screenSize.y) / kHalf;
    engine::Screenshot all(w, h), without(w, h);
    if (!all.error().empty()) return {"cannot draw: " + all.error()};
    all.draw(g.rt());
    std::vector<std::string> spills;
    for (const engine::UiElement* e : front) {
        auto* label = dynamic_cast<engine::Label*>(e->widget);
        if (!label) continue;
        const std::string text = label->text;
        label->text.clear();
        without.draw(g.rt());
        label->text = text;
        // A pixel of slack each way for the glyphs' soft edges.
        const engine::UiRect r = e->rect.intersect(e->clip);
        const int x0 = static_cast<int>(r.min.x) / kHalf - 1, x1 = static_cast<int>(r.max.x) / kHalf + 1;
        const int y0 = static_cast<int>(r.min.y) / kHalf - 1, y1 = static_cast<int>(r.max.y) / kHalf + 1;
        // Text spills across its width or a line or two above and below, never further.
        bool spilt = false;
        for (int y = std::max(0, y0 - 40); y < std::min(h, y1 + 40) && !spilt; ++y)
            for (int x = 0; x < w && !spilt; ++x)
                spilt = (x < x0 || x > x1 || y < y0 || y > y1) && all.pixel(x, y) != without.pixel(x, y);
        if (spilt) spills.push_back(pathOf(label->gameObject()) + "'s text \"" + text + "\" runs out of its rect");
    }
    return spills;
}

// The faults of the screen as laid out now: a widget of the front layer (what lies over the last
// panel covering the whole screen, which dims or hides all below it) that leaves the screen, that
// overlaps another one that is neither its own part nor its container, or a label whose text runs
// out of its rect.
std::vector<std::string> layoutFaults(Game& g) {
    const glm::vec2 screen = g.rt().screenSize;
    const std::vector<engine::UiElement> all = engine::layoutUi(g.fx.scene(), screen);
    std::size_t front = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const engine::UiRect& r = all[i].rect;
        if (dynamic_cast<engine::Panel*>(all[i].widget) && r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= screen.x - 0.5f &&
            r.max.y >= screen.y - 0.5f)
            front = i + 1;
    }
    std::vector<const engine::UiElement*> seen;
    for (std::size_t i = front; i < all.size(); ++i) {
        const engine::UiElement& e = all[i];
        if (!drawsSomething(*e.widget)) continue;
        // Scrolled pages show only through their window.
        const engine::UiRect r = e.rect.intersect(e.clip);
        if (r.empty()) continue;
        seen.push_back(&e);
    }
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const engine::UiRect r = seen[i]->rect.intersect(seen[i]->clip);
        const engine::GameObject* a = &seen[i]->widget->gameObject();
        if (r.min.x < -0.5f || r.min.y < -0.5f || r.max.x > screen.x + 0.5f || r.max.y > screen.y + 0.5f)
            faults.push_back(pathOf(*a) + " leaves the screen");
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const engine::GameObject* b = &seen[j]->widget->gameObject();
            if (isAncestor(a, b) || isAncestor(b, a)) continue;
            if (r.overlaps(seen[j]->rect.intersect(seen[j]->clip))) faults.push_back(pathOf(*a) + " overlaps " + pathOf(*b));
        }
    }
    for (std::string& spill : textSpills(g, seen)) faults.push_back(std::move(spill));
    return faults;
}

template <class T>
T* component(Game& g, const std::string& path) {
    engine::GameObject* o = g.find(path);
    return o ? o->getComponent<T>() : nullptr;
}

// Every purchase flag the shops and the secret hangar set.
const char* const kFighterFlags[] = {"sparrowal", "seahawkal", "rocketal", "promethusal", "nighthawkal"};
const char* const kUpgradeFlags[] = {"particleal", "rx2al", "rx3al"};
const char* const kSecretFlags[] = {"secretweaponshangar", "sfcal", "redbeeal", "ragnorakal", "bomberal", "minexal", "electronal", "nwindal"};

void ownEverything(engine::ProgressStore& store) {
    for (const auto& flags : {std::span<const char* const>(kFighterFlags), std::span<const char* const>(kUpgradeFlags),
                              std::span<const char* const>(kSecretFlags)})
        for (const char* flag : flags) store.setInt(flag, 1);
}

}  // namespace

TEST(MenuScenes, EveryShippedPanelLaysOutWithNoOverlapAndWithinTheScreen) {
    struct Case {
        const char* name;
        std::function<void(Game&)> open;
    };
    const auto inMenu = [](const char* button) {
        return [button](Game& g) {
            g.store().setInt("secretweaponshangar", 1);
            g.open("Menu");
            g.press(std::string("/MenuCanvas/") + button);
            g.fx.step();
        };
    };
    const auto levelEnd = [](const char* scene, bool won, float after) {
        return [=](Game& g) {
            g.open(scene);
            g.fx.run(1.0f);
            auto* control = LevelControl::findController(g.fx.scene());
            ASSERT_NE(control, nullptr);
            if (won) control->zafer();
            else control->GameOver();
            g.fx.run(after);
        };
    };
    const Case cases[] = {
        {"victory", levelEnd("1", true, 7.5f)},
        {"game over", levelEnd("1", false, 3.0f)},
        {"boss-mode victory", levelEnd("9999", true, 3.0f)},
        {"pause",
         [](Game& g) {
             g.open("1");
             g.fx.run(1.0f);
             g.press("/PauseCanvas/PauseButton");
         }},
        {"HUD",
         [](Game& g) {
             g.open("1");
             g.fx.run(1.2f);  // the forward hint is up
         }},
        {"fighter shop", inMenu("Hangar")},
        {"upgrade shop", inMenu("Upgrades")},
        {"secret shop", inMenu("SecretOpen")},
        {"hangar",
         [](Game& g) {
             g.store().setInt("sparrowal", 1);
             g.store().setInt("particleal", 1);
             g.open("5pre");
             g.fx.run(4.2f);
         }},
        {"level select", inMenu("Play")},
        {"level select, a locked level pressed",
         [](Game& g) {
             g.open("Menu");
             g.press("/MenuCanvas/Play");
             g.press(kPages + "Page1/7");
         }},
        {"boss difficulty",
         [](Game& g) {
             g.store().setInt("bossac", 1);
             g.open("Menu");
             g.press("/MenuCanvas/Play");
             g.press("/MenuCanvas/GameMode/Boss");
         }},
        {"secret shop, everything owned",
         [](Game& g) {
             ownEverything(g.store());
             g.open("Menu");
             g.press("/MenuCanvas/SecretOpen");
             g.fx.step();
         }},
        {"hangar, everything owned",
         [](Game& g) {
             ownEverything(g.store());
             g.store().setInt("hangiupgrade", 9);
             g.open("5pre");
             g.fx.run(4.2f);
         }},
        {"settings", inMenu("SettingsButton")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(nullptr, Game::Levels::Shipped);
        c.open(g);
        for (const std::string& fault : layoutFaults(g)) ADD_FAILURE() << c.name << ": " << fault;
    }
}

TEST(MenuScenes, TheCreditsAreLeftByEscapeAndByATapAfterAMoment) {
    struct Case {
        const char* how;
        float after;  // seconds into the roll
        bool escape;  // else a tap in the middle of the screen
        bool leaves;
    };
    const Case cases[] = {
        {"escape at once", 0.1f, true, true},
        {"an early tap", 0.5f, false, false},
        {"a later tap", 3.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Game g;
        g.open("Credits");
        g.fx.run(c.after);
        if (c.escape) {
            g.rt().input().keyEvent(engine::Key::Escape, true);
            g.fx.step();
            g.rt().input().keyEvent(engine::Key::Escape, false);
            g.fx.step();
        } else {
            g.tap(g.rt().screenSize * 0.5f);
        }
        EXPECT_EQ(g.current() == "Menu", c.leaves);
    }
}

TEST(MenuScenes, AWonLevelKeepsItsBestScoreAndStarsAndTheLevelSelectShowsThem) {
    Game g(nullptr, Game::Levels::Shipped);
    struct Win {
        int score;
        int best;  // what the store holds afterwards
    };
    for (const Win& w : {Win{340, 340}, Win{120, 340}, Win{900, 900}}) {
        SCOPED_TRACE(w.score);
        g.open("1");
        g.fx.run(0.5f);
        auto* control = LevelControl::findController(g.fx.scene());
        ASSERT_NE(control, nullptr);
        control->score = w.score;
        control->zafer();
        g.fx.run(4.5f);
        EXPECT_EQ(g.store().getInt("rekor1"), w.best);
        EXPECT_EQ(g.store().getInt("yildiz1"), 1) << "a quick win earns one star";
        const auto* result = component<engine::Label>(g, "/GameControl/Hud/Victory/Result");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->text, "Score: " + std::to_string(w.score) + "    Best: " + std::to_string(w.best));
    }

    // Each level button shows what the store holds for its level; nonsense reads as nothing or
    // as the most there is.
    struct Stars {
        const char* level;
        int stored;
        const char* shown;
    };
    const Stars cases[] = {{"1", 1, "1\n★☆☆"}, {"2", 2, "2\n★★☆"}, {"3", 7, "3\n★★★"}, {"4", -5, "4\n☆☆☆"}, {"5", 0, "5\n☆☆☆"}};
    for (const Stars& c : cases)
        if (std::string(c.level) != "1") g.store().setInt(std::string("yildiz") + c.level, c.stored);
    g.open("Menu");
    g.press("/MenuCanvas/Play");
    for (const Stars& c : cases) {
        const auto* caption = component<engine::Label>(g, kPages + "Page1/" + c.level + "/Caption");
        ASSERT_NE(caption, nullptr) << c.level;
        EXPECT_EQ(caption->text, c.shown) << c.level;
    }
}

namespace {

// Where `o`'s own mesh is drawn on the screen: the box round its projected vertices.
engine::UiRect drawnRect(const engine::GameObject& o, const engine::Camera& cam) {
    const auto* r = o.getComponent<engine::MeshRenderer>();
    const engine::Mesh* mesh = r ? r->resolve() : nullptr;
    if (!mesh) throw std::runtime_error(o.name() + " draws no mesh");
    const glm::mat4 m = o.transform().localToWorld() * glm::scale(glm::mat4(1.0f), r->scale);
    engine::UiRect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& v : mesh->vertices) {
        const glm::vec2 s(cam.worldToScreen(glm::vec3(m * glm::vec4(v, 1.0f))));
        box = {glm::min(box.min, s), glm::max(box.max, s)};
    }
    return box;
}

// Where a world text is drawn: centred on its anchor, a font size high and, bold digits being
// narrower than that, at most six tenths of it wide a character.
engine::UiRect drawnRect(const engine::Text3D& t, const engine::Camera& cam) {
    const glm::vec2 c(cam.worldToScreen(t.anchorPoint()));
    const glm::vec2 half(0.3f * t.fontSize * static_cast<float>(t.text.size()), 0.5f * t.fontSize);
    return {c - half, c + half};
}

}  // namespace

TEST(MenuScenes, EveryShippedBossAndItsHitPointsRestOnTheScreenBelowTheScore) {
    std::vector<std::string> levels{"9999"};
    for (int n = 1; n <= kLevels; ++n) levels.push_back(std::to_string(n));
    for (const std::string& level : levels) {
        SCOPED_TRACE("level " + level);
        Game g(nullptr, Game::Levels::Shipped);
        g.open(level);
        // The free play area's top: the lowest edge of what the HUD shows along the top.
        float top = g.rt().screenSize.y;
        bool scored = false;
        for (const engine::UiElement& e : engine::layoutUi(g.fx.scene(), g.rt().screenSize)) {
            const std::string& name = e.widget->gameObject().name();
            if (name != "Score" && name != "Progress" && name != "PauseButton") continue;
            top = std::min(top, e.rect.min.y);
            scored = scored || name == "Score";
        }
        EXPECT_TRUE(scored);
        engine::GameObject* spawner = g.fx.scene().findWithTag("bossolusturtag");
        ASSERT_NE(spawner, nullptr);
        const auto* spawn = spawner->getComponent<bosskod>();
        ASSERT_TRUE(spawn && spawn->boss);
        engine::GameObject* boss = g.fx.scene().instantiate(*spawn->boss, spawner->transform().position(), glm::quat(1, 0, 0, 0));
        engine::GameObject* ship = boss->child("ship");
        ASSERT_NE(ship, nullptr);
        const auto* moves = ship->getComponent<bosshareket>();
        const engine::GameObject* hp = ship->child("hp");
        ASSERT_TRUE(moves && hp && hp->getComponent<engine::Text3D>());
        ASSERT_FALSE(moves->movePoints.empty());
        const engine::Camera& cam = *engine::Camera::main(g.fx.scene());
        const engine::UiRect room{glm::vec2(0.0f), glm::vec2(g.rt().screenSize.x, top)};
        for (const auto& point : moves->movePoints) {
            ASSERT_TRUE(point);
            ship->transform().setPosition(point->transform().position());
            const std::pair<const char*, engine::UiRect> parts[] = {{"ship", drawnRect(*ship, cam)},
                                                                    {"hit points", drawnRect(*hp->getComponent<engine::Text3D>(), cam)}};
            for (const auto& [what, r] : parts)
                EXPECT_TRUE(r.min.x >= room.min.x && r.min.y >= room.min.y && r.max.x <= room.max.x && r.max.y <= room.max.y)
                    << boss->name() << "'s " << what << " at " << point->name() << ": " << r.min.x << ".." << r.max.x << " x "
                    << r.min.y << ".." << r.max.y << " outside 0.." << room.max.x << " x 0.." << room.max.y;
        }
    }
}

TEST(MenuScenes, ThePlanetsBarIsNamedJustAboveItInEveryKindOfLevel) {
    for (const char* level : {"1", "60", "9999"}) {
        SCOPED_TRACE(level);
        Game g(nullptr, Game::Levels::Shipped);
        g.open(level);
        const auto ui = engine::layoutUi(g.fx.scene(), g.rt().screenSize);
        const auto* bar = component<engine::Panel>(g, "/dunya/Hud/Bar1");
        ASSERT_NE(bar, nullptr);
        const engine::UiElement* barAt = engine::findElement(ui, bar);
        ASSERT_NE(barAt, nullptr);
        const auto named = std::find_if(ui.begin(), ui.end(), [&](const engine::UiElement& e) {
            const auto* l = dynamic_cast<const engine::Label*>(e.widget);
            return l && l->text == "PLANET" && e.rect.min.y >= barAt->rect.max.y && e.rect.min.y - barAt->rect.max.y < 12.0f &&
                   e.rect.min.x < barAt->rect.max.x && barAt->rect.min.x < e.rect.max.x;
        });
        EXPECT_NE(named, ui.end());
    }
}

TEST(MenuScenes, ALockedLevelOrModeSaysHowItOpensWhenPressedAndOpensNothingElse) {
    struct Case {
        const char* button;  // under the game-mode panel
        float bar;           // where the page bar is tapped first
        const char* says;
    };
    const Case cases[] = {
        {"LevelSelect/Pages/Page1/12", 0.0f, "WIN LEVEL 11 TO OPEN"},
        {"LevelSelect/Pages/Page3/41", 1.0f, "WIN LEVEL 40 TO OPEN"},
        {"Endless", 0.0f, "OPENS AFTER LEVEL 10"},
        {"Boss", 0.0f, "OPENS AFTER LEVEL 20"},
    };
    const std::string mode = "/MenuCanvas/GameMode/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Game g;
        g.store().setInt("11", 1);
        g.open("Menu");
        g.press("/MenuCanvas/Play");
        if (c.bar > 0.0f) {
            g.tapBar(mode + "LevelSelect/Scroll", c.bar);
            g.fx.run(0.5f);
        }
        ASSERT_FALSE(g.shown(mode + "Notice"));
        g.press(mode + c.button);
        EXPECT_EQ(g.current(), "Menu");
        EXPECT_FALSE(g.shown("/MenuCanvas/BossDifficulty"));
        ASSERT_TRUE(g.shown(mode + "Notice"));
        EXPECT_EQ(component<engine::Label>(g, mode + "Notice/Text")->text, c.says);
        g.fx.run(2.1f);
        EXPECT_FALSE(g.shown(mode + "Notice")) << "said briefly";
    }

    // A second locked button says its own and stands its full time; closing the panel ends it.
    Game g;
    g.store().setInt("11", 1);
    g.open("Menu");
    g.press("/MenuCanvas/Play");
    g.press(kPages + "Page1/12");
    g.fx.run(1.5f);
    g.press(mode + "Boss");
    g.fx.run(1.0f);
    ASSERT_TRUE(g.shown(mode + "Notice"));
    EXPECT_EQ(component<engine::Label>(g, mode + "Notice/Text")->text, "OPENS AFTER LEVEL 20");
    g.press(mode + "Close");
    g.press("/MenuCanvas/Play");
    EXPECT_FALSE(g.shown(mode + "Notice"));
    // A swipe that starts on a locked level turns the pages and says nothing.
    g.fx.run(2.1f);
    const glm::vec2 from = g.rectOf("12", g.find(kPages + "Page1/12")->getComponent<engine::Button>()).center();
    g.drag(from, from - glm::vec2(250.0f, 0.0f));
    g.lift(from - glm::vec2(250.0f, 0.0f));
    EXPECT_FALSE(g.shown(mode + "Notice"));
    g.fx.run(1.5f);
    g.tapBar(mode + "LevelSelect/Scroll", 0.0f);
    g.fx.run(1.5f);
    // An open level still leads to its hangar.
    g.press(kPages + "Page1/11");
    EXPECT_EQ(g.current(), "11pre");
}

namespace {

// How much of a widget's rect a drawn picture changed from the colour at the rect's corner,
// which its mesh, fitted into the inner square, never reaches.
float coveredShare(const engine::Screenshot& shot, const engine::UiRect& r) {
    const glm::ivec3 ground = shot.pixel(static_cast<int>(r.min.x) + 1, static_cast<int>(r.min.y) + 1);
    int differ = 0, all = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
            const glm::ivec3 d = glm::abs(shot.pixel(x, y) - ground);
            differ += d.r + d.g + d.b > 30;
            ++all;
        }
    }
    return all ? static_cast<float>(differ) / static_cast<float>(all) : 0.0f;
}

}  // namespace

// Each fighter and upgrade of the three shops and the hangar shows its own mesh, a line of what
// it does and (in the shops) its price, and the picture draws something.
TEST(MenuScenes, EveryShopAndHangarItemShowsItsOwnMeshWithALineAndItsPrice) {
    struct Item {
        std::string row;
        const char* mesh;
        int price;  // 0: no buy button there
    };
    struct Screen {
        const char* name;
        const char* opener;  // the menu button; null for the hangar
        std::vector<Item> items;
    };
    const std::string fighters = "/MenuCanvas/FighterShop/", upgrades = "/MenuCanvas/UpgradeShop/", secret = "/MenuCanvas/SecretShop/";
    std::vector<Item> hangar;
    const char* meshes[] = {"fighter1", "fighter2", "fighter3", "fighter4", "fighter5", "fighter6", "fighter7", "fighter8", "fighter9",
                            "sphere",   "drone",    "drone",    "box",      "bomber",   "mine",     "drone",    "beam"};
    for (int k = 1; k <= 17; ++k)
        hangar.push_back({k <= 9 ? "/HangarCanvas/Fighter" + std::to_string(k) : "/HangarCanvas/Upgrade" + std::to_string(k - 9), meshes[k - 1], 0});
    const Screen screens[] = {
        {"fighter shop", "Hangar",
         {{fighters + "Starter", "fighter1", 0}, {fighters + "Sparrow", "fighter2", 200}, {fighters + "Seahawk", "fighter3", 350},
          {fighters + "Rocket", "fighter4", 400}, {fighters + "Promethus", "fighter5", 500}, {fighters + "Nighthawk", "fighter6", 1000}}},
        {"upgrade shop", "Upgrades", {{upgrades + "Particle", "sphere", 250}, {upgrades + "Rx2", "drone", 300}, {upgrades + "Rx3", "drone", 400}}},
        {"secret shop", "SecretOpen",
         {{secret + "SfcRex", "fighter7", 2000}, {secret + "RedBee", "fighter8", 3000}, {secret + "Ragnorak", "fighter9", 5000},
          {secret + "BlueGun", "box", 0}, {secret + "Bomber", "bomber", 1500}, {secret + "Minex", "mine", 2500},
          {secret + "Electron", "drone", 3500}, {secret + "NWind", "beam", 4000}}},
        {"hangar", nullptr, hangar},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        Game g(nullptr, Game::Levels::Shipped);
        if (screen.opener) {
            g.store().setInt("secretweaponshangar", 1);
            g.open("Menu");
            g.press(std::string("/MenuCanvas/") + screen.opener);
            g.fx.step();
        } else {
            ownEverything(g.store());
            g.open("5pre");
            g.fx.run(4.2f);
        }
        engine::Screenshot shot(720, 1280);
        ASSERT_EQ(shot.error(), "");
        shot.draw(g.rt());
        for (const Item& item : screen.items) {
            SCOPED_TRACE(item.row);
            const auto* picture = component<engine::MeshPicture>(g, item.row + "/Picture");
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->mesh, item.mesh);
            EXPECT_GT(coveredShare(shot, g.rectOf(item.row + "/Picture", picture)), 0.08f) << "the picture draws its mesh";
            const auto* line = component<engine::Label>(g, item.row + "/Line");
            ASSERT_TRUE(line && g.shown(item.row + "/Line"));
            EXPECT_GE(line->text.size(), 10u) << "a line of what it does";
            if (item.price > 0) {
                const auto* caption = component<engine::Label>(g, item.row + "/Buy/Caption");
                ASSERT_NE(caption, nullptr);
                EXPECT_EQ(caption->text, "Buy " + std::to_string(item.price));
            }
        }
    }
}

// The "new" arrows beside Fighters and Upgrades point at something to buy: they go once their
// shop has sold everything, at the menu's start and at once after the last purchase.
TEST(MenuScenes, TheNewArrowsGoOnceTheirShopHasSoldEverything) {
    struct Case {
        const char* what;
        std::vector<std::span<const char* const>> owned;
        bool fighterArrow, upgradeArrow;
    };
    const Case cases[] = {
        {"nothing owned", {}, true, true},
        {"every fighter", {kFighterFlags}, false, true},
        {"every upgrade", {kUpgradeFlags}, true, false},
        {"everything", {kFighterFlags, kUpgradeFlags, kSecretFlags}, false, false},
        {"the secret weapons only", {kSecretFlags}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        g.store().setInt("unlock", 5000);
        for (auto flags : c.owned)
            for (const char* flag : flags) g.store().setInt(flag, 1);
        g.open("Menu");
        EXPECT_EQ(g.shown("/MenuCanvas/Arrow500"), c.fighterArrow);
        EXPECT_EQ(g.shown("/MenuCanvas/Arrow1000"), c.upgradeArrow);
    }
    Game g;
    g.store().setInt("unlock", 5000);
    for (const char* flag : kFighterFlags) g.store().setInt(flag, 1);
    g.store().setInt("nighthawkal", 0);
    g.open("Menu");
    ASSERT_TRUE(g.shown("/MenuCanvas/Arrow500"));
    g.press("/MenuCanvas/Hangar");
    g.fx.step();
    g.press("/MenuCanvas/FighterShop/Nighthawk/Buy");
    g.fx.step();
    EXPECT_FALSE(g.shown("/MenuCanvas/Arrow500")) << "the last fighter bought";
    EXPECT_TRUE(g.shown("/MenuCanvas/Arrow1000"));
}

// A panel that opens over another screen dims it: a shade covering the screen is drawn after
// everything of the screen behind and before the panel.
TEST(MenuScenes, APanelOpenedOverAnotherScreenDimsWhatIsBehindIt) {
    struct Case {
        const char* panel;
        std::vector<const char*> presses;
        const char* behind;  // a button of the screen it opens over
    };
    const Case cases[] = {
        {"/MenuCanvas/FighterShop", {"/MenuCanvas/Hangar"}, "/MenuCanvas/Play"},
        {"/MenuCanvas/UpgradeShop", {"/MenuCanvas/Upgrades"}, "/MenuCanvas/Play"},
        {"/MenuCanvas/SecretShop", {"/MenuCanvas/SecretOpen"}, "/MenuCanvas/Play"},
        {"/MenuCanvas/GameMode", {"/MenuCanvas/Play"}, "/MenuCanvas/Exit"},
        {"/MenuCanvas/InfoPanel", {"/MenuCanvas/Info"}, "/MenuCanvas/Play"},
        {"/MenuCanvas/Settings/Panel", {"/MenuCanvas/SettingsButton"}, "/MenuCanvas/Play"},
        {"/MenuCanvas/RateUs/Box", {"/MenuCanvas/RateUsButton"}, "/MenuCanvas/Play"},
        {"/MenuCanvas/BossDifficulty/Box", {"/MenuCanvas/Play", "/MenuCanvas/GameMode/Boss"}, "/MenuCanvas/GameMode/Close"},
        {"/MenuCanvas/Message/Box", {"/MenuCanvas/SettingsButton", "/MenuCanvas/Settings/Panel/Reset"}, "/MenuCanvas/Settings/Panel/Credits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Game g;
        g.store().setInt("secretweaponshangar", 1);
        g.store().setInt("bossac", 1);
        g.open("Menu");
        for (const char* p : c.presses) {
            g.press(p);
            g.fx.step();
        }
        const glm::vec2 screen = g.rt().screenSize;
        const std::vector<engine::UiElement> ui = engine::layoutUi(g.fx.scene(), screen);
        auto indexOf = [&](const std::string& path) -> std::ptrdiff_t {
            const engine::GameObject* o = g.find(path);
            for (std::size_t i = 0; i < ui.size(); ++i)
                if (&ui[i].widget->gameObject() == o) return static_cast<std::ptrdiff_t>(i);
            return -1;
        };
        const std::ptrdiff_t panel = indexOf(c.panel), behind = indexOf(c.behind);
        ASSERT_GE(panel, 0) << "the panel is open";
        ASSERT_GE(behind, 0) << "the screen behind is still there";
        bool dimmed = false;
        for (std::ptrdiff_t i = behind + 1; i < panel; ++i) {
            const auto* shade = dynamic_cast<const engine::Panel*>(ui[static_cast<std::size_t>(i)].widget);
            const engine::UiRect& r = ui[static_cast<std::size_t>(i)].rect;
            if (shade && shade->color.a >= 0.35f && r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= screen.x - 0.5f &&
                r.max.y >= screen.y - 0.5f)
                dimmed = true;
        }
        EXPECT_TRUE(dimmed) << c.panel << " opens over " << c.behind << " without a shade between them";
    }
}

// A page in a browser cannot close its tab, and a stopped game would only freeze there: the
// menu offers Exit only where the game can close itself, and the operation is then a no-op.
TEST(MenuScenes, ExitIsOfferedOnlyWhereTheGameCanCloseItself) {
    for (const bool canQuit : {true, false}) {
        SCOPED_TRACE(canQuit ? "can quit" : "cannot quit");
        Game g;
        g.rt().canQuit = canQuit;
        int quits = 0;
        g.rt().quit = [&] { ++quits; };
        g.open("Menu");
        EXPECT_EQ(g.shown("/MenuCanvas/Exit"), canQuit);
        g.fx.scene().findPath("/MenuCanvas")->getComponent<ButtonControl>()->exitButton();
        EXPECT_EQ(g.rt().quitRequested, canQuit);
        EXPECT_EQ(quits, canQuit ? 1 : 0);
    }
}
