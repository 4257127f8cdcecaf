// Playing a level and walking the menus with a gamepad or the keyboard alone: events fed through
// the engine's input (a synthetic controller), on the shipped scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "Assets/Scripts/Level/GameControl.h"
#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Player/PlayerControl.h"
#include "engine/app/InputReplay.h"
#include "engine/app/SdlWindow.h"
#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/SceneFixture.h"

using engine::FocusNavigator;
using engine::GameObject;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::Ref;
using engine::TouchPhase;
using engine::Widget;
using testing_support::SceneFixture;

namespace {

// The shipped content at 50 frames a second.
struct Game {
    // The accessors below forward to this fixture, so a Game stands for one running app. The tests
    // build a new one for each case, which drops the scene and panels the last case left open.
    SceneFixture fx;

    // Failures here and in open() are thrown because gtest's ASSERT macros return from the
    // function, which a constructor or a function with a result cannot do. gtest reports the
    // exception as a failure of the running test.
    Game() {
        if (auto err = engine::installContent(fx.rt(), engine::defaultAssetsFolder())) throw std::runtime_error(*err);
    }
    engine::Runtime& rt() { return fx.rt(); }
    engine::Input& in() { return rt().input(); }
    engine::Scene& scene() { return fx.scene(); }
    engine::ProgressStore& store() { return rt().store(); }
    const std::string& current() { return rt().scenes().currentName(); }
    // Steps one frame after loading, so the caller sees the scene after its first update. Stored
    // values that a scene reads as it starts must be set before this call.
    void open(const std::string& name) {
        if (auto err = fx.app.loadScene(name)) throw std::runtime_error(*err);
        fx.step();
    }
    // The half added before the cast rounds to the nearest frame, since the cast alone cuts off:
    // 0.1 s gives 5.5 and so 5 frames, 6.2 s gives 310.
    void frames(float seconds) { fx.step(static_cast<int>(seconds * 50.0f + 0.5f)); }
    // A path that finds nothing also counts as not shown, so a check that a panel is hidden means
    // something only beside one that the same path was shown earlier.
    bool shown(const std::string& path) {
        GameObject* o = scene().findPath(path);
        return o && o->activeInHierarchy();
    }
    // Gives null both when the object is not found and when it lacks the component, so callers
    // assert on the result before using it.
    template <class T>
    T* at(const std::string& path) {
        GameObject* o = scene().findPath(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    // A tap of a key or a pad button: down for one frame, up the next.
    void tap(Key k) {
        // The step between the two events gives the press a frame of its own, and the step after
        // the release leaves the key up, so a second tap of the same key is a new press. One tap
        // costs two frames.
        in().keyEvent(k, true);
        fx.step();
        in().keyEvent(k, false);
        fx.step();
    }
    void tap(PadButton b) {
        in().padButtonEvent(b, true);
        fx.step();
        in().padButtonEvent(b, false);
        fx.step();
    }
    // The widget drawn with the focus ring, or null.
    Widget* ringed() {
        // The layout is computed anew on each call, so the answer is for the current frame. The
        // pointer belongs to the scene and must not be kept across a scene change.
        for (const engine::UiElement& e : engine::layoutUi(scene(), rt().screenSize))
            if (e.widget->focusRing()) return e.widget;
        return nullptr;
    }
    // The placeholder text keeps a comparison readable when there is no ring, where ringed() would
    // have to be checked for null first.
    std::string ringedPath() {
        Widget* w = ringed();
        return w ? w->gameObject().path() : std::string("(none)");
    }
    GameObject* fighter() { return scene().findWithTag("Player"); }
    // Steps at most 300 frames, 6 s of game time, and not at all if the fighter is already there.
    // The result is null if it still has not come, so callers assert on it.
    GameObject* awaitFighter() {
        for (int i = 0; i < 300 && !fighter(); ++i) fx.step();
        return fighter();
    }
    // Drops the depth and keeps the screen position. The main camera is used without a check, so
    // call this only in a scene that has one.
    glm::vec2 screenOf(glm::vec3 world) {
        const glm::vec3 s = engine::Camera::main(scene())->worldToScreen(world);
        return {s.x, s.y};
    }
};

// ---- the menus by keys and pad -----------------------------------------------------------

// A panel of the shipped game, opened as a player opens it.
struct PanelCase {
    const char* name;
    const char* scene;
    // Runs after the scene is loaded and has stepped once. It must leave the root below shown,
    // which the test asserts before it looks at a single widget.
    std::function<void(Game&)> open;
    const char* root;  // every shown, enabled button and slider below it must be reachable
};

// Calls the button directly, with no focus or pointer involved, so it also works where no ring is
// shown. A failed ASSERT returns from this helper only and the caller goes on, which is why the
// tests check afterwards that the panel really opened.
void click(Game& g, const std::string& path) {
    engine::Button* b = g.at<engine::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    b->click();
    g.fx.step();
}

// The widgets of `root` that a player must be able to reach: shown, enabled buttons, sliders
// and scroll bars.
std::set<const Widget*> mustReach(Game& g, const std::string& root) {
    std::set<const Widget*> out;
    GameObject* top = g.scene().findPath(root);
    // An EXPECT, because ASSERT cannot be used in a function that returns a value. With a null
    // root no widget counts as inside, the set stays empty, and the caller's check for an empty
    // set ends the test.
    EXPECT_NE(top, nullptr) << root;
    for (const engine::UiElement& e : engine::layoutUi(g.scene(), g.rt().screenSize)) {
        bool inside = false;
        // Climbs from the widget's own object through its parents until it meets the root or runs
        // out, so a widget on the root itself counts as inside.
        for (const GameObject* o = &e.widget->gameObject(); o && !inside; o = o->parent()) inside = o == top;
        if (!inside) continue;
        // What can be seen is the widget's rectangle cut by its clip area and then by the screen.
        // A button on a level page that is scrolled away has nothing left and is not asked for.
        const engine::UiRect seen = e.rect.intersect(e.clip).intersect({{0, 0}, g.rt().screenSize});
        if (seen.empty()) continue;  // scrolled off: another page
        // A locked button that says how it opens counts: pressing it tells the player why.
        if (auto* b = dynamic_cast<const engine::Button*>(e.widget); b && b->focusable && (b->interactable || b->onLocked.bound())) out.insert(b);
        // Sliders and scroll bars count only while interactable; the exception for a bound
        // onLocked holds for buttons alone.
        if (auto* s = dynamic_cast<const engine::Slider*>(e.widget); s && s->interactable) out.insert(s);
        if (auto* s = dynamic_cast<const engine::Scrollbar*>(e.widget); s && s->interactable) out.insert(s);
    }
    return out;
}

// Every widget the focus reaches by the four directions from where it starts.
std::set<const Widget*> walk(Game& g, const Widget*& first) {
    // A breadth-first search over one snapshot of the layout, with a navigator of its own. It only
    // moves the focus and presses nothing, so the panel stays as it was opened while the search
    // runs.
    const auto ui = engine::layoutUi(g.scene(), g.rt().screenSize);
    FocusNavigator nav;
    std::set<const Widget*> seen;
    // With nothing to focus the set is empty and `first` is left as the caller set it. The caller
    // starts it at null and asserts that it changed.
    if (!nav.refresh(ui, g.rt().screenSize)) return seen;
    first = nav.focused();
    std::queue<Widget*> todo;
    todo.push(nav.focused());
    seen.insert(nav.focused());
    using D = FocusNavigator::Direction;
    while (!todo.empty()) {
        Widget* w = todo.front();
        todo.pop();
        for (D d : {D::Left, D::Right, D::Up, D::Down}) {
            // A slider and a scroll bar step along their own axis: that is no way out of them.
            const bool steps = (dynamic_cast<engine::Slider*>(w) || dynamic_cast<engine::Scrollbar*>(w)) &&
                               (d == D::Left || d == D::Right);
            if (steps) continue;
            // The focus is put back on w before each direction, because the move before may have
            // carried it elsewhere and the next one would then start from the wrong widget.
            nav.focus(*w);
            nav.move(d);
            Widget* to = nav.focused();
            // Insert reports false for a widget already met, which includes w itself when the move
            // led nowhere. Each widget is therefore queued once and the search ends.
            if (seen.insert(to).second) todo.push(to);
        }
    }
    return seen;
}

// Compares two sets for each panel: the widgets a player should reach, gathered from the layout,
// and those a walk with the four directions does reach. They must be equal, so both a dead end
// inside the panel and a way out to the widgets behind it fail the test.
TEST(ControlsMenus, EveryShownEnabledButtonOfEachPanelIsReachedFromTheFirstFocusedOne) {
    const PanelCase cases[] = {
        {"menu", "Menu", [](Game&) {}, "/MenuCanvas"},
        {"menu with the secret weapons open", "Menu",
         [](Game& g) {
             g.store().setInt("unlock", 5000);
             g.store().setInt("secretweaponshangar", 1);
             // Five frames let the menu, already open, take up the stored values before its
             // widgets are gathered.
             g.frames(0.1f);
         },
         "/MenuCanvas"},
        {"game modes and level select", "Menu",
         [](Game& g) {
             g.store().setInt("seviyeac", 12);
             g.store().setInt("endlessac", 1);
             // The scene was opened before these values were stored, and the modes open only as
             // the menu starts, so it is loaded a second time.
             g.open("Menu");
             click(g, "/MenuCanvas/Play");
         },
         "/MenuCanvas/GameMode"},
        {"boss difficulty", "Menu",
         [](Game& g) {
             g.store().setInt("bossac", 1);
             g.open("Menu");  // the modes open as the menu starts
             click(g, "/MenuCanvas/Play");
             click(g, "/MenuCanvas/GameMode/Boss");
         },
         "/MenuCanvas/BossDifficulty"},
        {"settings", "Menu", [](Game& g) { click(g, "/MenuCanvas/SettingsButton"); }, "/MenuCanvas/Settings"},
        {"reset question", "Menu",
         [](Game& g) {
             click(g, "/MenuCanvas/SettingsButton");
             // The question appears on top of the settings, which were opened first. As the root
             // is the question alone, reaching a button of the settings beneath it counts as an
             // error.
             click(g, "/MenuCanvas/Settings/Panel/Reset");
         },
         "/MenuCanvas/Message"},
        {"info", "Menu", [](Game& g) { click(g, "/MenuCanvas/Info"); }, "/MenuCanvas/InfoPanel"},
        {"rate us", "Menu", [](Game& g) { click(g, "/MenuCanvas/RateUsButton"); }, "/MenuCanvas/RateUs"},
        {"fighter shop", "Menu",
         [](Game& g) {
             g.store().setInt("unlock", 2500);
             click(g, "/MenuCanvas/Hangar");
         },
         "/MenuCanvas/FighterShop"},
        {"upgrade shop", "Menu",
         [](Game& g) {
             g.store().setInt("unlock", 2500);
             click(g, "/MenuCanvas/Upgrades");
         },
         "/MenuCanvas/UpgradeShop"},
        {"secret weapons shop", "Menu",
         [](Game& g) {
             g.store().setInt("unlock", 5000);
             g.store().setInt("secretweaponshangar", 1);
             g.frames(0.1f);
             click(g, "/MenuCanvas/SecretOpen");
         },
         "/MenuCanvas/SecretShop"},
        {"shop visited from a hangar", "Menu",
         [](Game& g) {
             g.store().setInt("hangaracma", 1);
             // No click is needed here: the stored value alone brings the shop up within these
             // five frames.
             g.frames(0.1f);
         },
         "/MenuCanvas/FighterShop"},
        {"hangar", "5pre",
         [](Game& g) {
             g.store().setInt("unlock", 4000);
             g.frames(4.0f);  // Play shows after a moment
         },
         "/HangarCanvas"},
        {"pause", "12", [](Game& g) { click(g, "/PauseCanvas/PauseButton"); }, "/PauseCanvas/PausePanel"},
        {"victory", "12",
         [](Game& g) {
             auto* gc = g.scene().findWithTag("GameControl")->getComponent<GameControl>();
             gc->yildizpuanlama = 7;
             // Victory is called directly instead of being played for. The 310 frames that follow
             // give its panel time to show before the buttons are gathered.
             gc->zafer();
             g.frames(6.2f);
         },
         "/GameControl/Hud/Victory"},
        {"game over", "12",
         [](Game& g) {
             g.scene().findWithTag("GameControl")->getComponent<GameControl>()->GameOver();
             g.frames(2.5f);
         },
         "/GameControl/Hud/GameOver"},
        {"boss mode pause", "9999", [](Game& g) { click(g, "/PauseCanvas/PauseButton"); }, "/PauseCanvas/PausePanel"},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.open(c.scene);
        c.open(g);
        ASSERT_TRUE(g.shown(c.root));
        const std::set<const Widget*> want = mustReach(g, c.root);
        ASSERT_FALSE(want.empty());
        const Widget* first = nullptr;
        const std::set<const Widget*> reached = walk(g, first);
        ASSERT_NE(first, nullptr);
        // Checked apart from the loops below, so that a focus starting behind the panel is named
        // as such and not only listed among the stray widgets.
        EXPECT_TRUE(want.count(first)) << "the focus starts outside the panel, on " << first->gameObject().path();
        for (const Widget* w : want) EXPECT_TRUE(reached.count(w)) << w->gameObject().path() << " is never reached";
        for (const Widget* w : reached) EXPECT_TRUE(want.count(w)) << w->gameObject().path() << " is reached outside the panel";
    }
}

// Runs one script of moves with three ways of giving them, so keyboard, d-pad and stick must all
// behave alike. The steps depend on each other: each move starts from where the ring was left by
// the one before.
TEST(ControlsMenus, KeysAndThePadWalkTheMenuIntoALevelAndBack) {
    struct Case {
        const char* name;
        std::function<void(Game&)> down, up, confirm, back;
    };
    // Builds a push of the stick for one frame followed by its return to rest, without which the
    // next push would not be a new one. A positive y leans down. The value is captured by copy
    // because the returned function outlives this call.
    const auto lean = [](float y) {
        return [y](Game& g) {
            g.in().padAxisEvent(PadAxis::LeftY, y);
            g.fx.step();
            g.in().padAxisEvent(PadAxis::LeftY, 0.0f);
            g.fx.step();
        };
    };
    const Case cases[] = {
        {"keyboard", [](Game& g) { g.tap(Key::Down); }, [](Game& g) { g.tap(Key::Up); }, [](Game& g) { g.tap(Key::Return); },
         [](Game& g) { g.tap(Key::Escape); }},
        {"d-pad", [](Game& g) { g.tap(PadButton::DpadDown); }, [](Game& g) { g.tap(PadButton::DpadUp); },
         [](Game& g) { g.tap(PadButton::A); }, [](Game& g) { g.tap(PadButton::B); }},
        {"stick and space", lean(0.9f), lean(-0.9f), [](Game& g) { g.tap(Key::Space); }, [](Game& g) { g.tap(PadButton::B); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.open("Menu");
        EXPECT_EQ(g.ringed(), nullptr) << "no ring before a key";
        c.down(g);  // the first press shows where the focus is
        EXPECT_EQ(g.ringedPath(), "/MenuCanvas/Play");
        c.down(g);
        EXPECT_EQ(g.ringedPath(), "/MenuCanvas/Hangar");
        c.confirm(g);
        EXPECT_TRUE(g.shown("/MenuCanvas/FighterShop"));
        // rfind with position 0 tests for a prefix, and the closing slash demands a widget below
        // the shop, not merely an object whose name starts the same way.
        EXPECT_TRUE(g.ringedPath().rfind("/MenuCanvas/FighterShop/", 0) == 0) << g.ringedPath();
        c.back(g);  // the shop's Close
        EXPECT_FALSE(g.shown("/MenuCanvas/FighterShop"));
        EXPECT_EQ(g.current(), "Menu");
        EXPECT_EQ(g.ringedPath(), "/MenuCanvas/Hangar") << "back where it was before the shop opened";
        // Moves from Hangar to Play. The result is checked only further down, once the ring has
        // been hidden by the finger and brought back.
        c.up(g);
        // A finger hides the ring; the next key brings it back where it was.
        g.in().touchEvent(0, TouchPhase::Began, {5, 640});
        g.fx.step();
        g.in().touchEvent(0, TouchPhase::Ended, {5, 640});
        g.fx.step();
        EXPECT_EQ(g.ringed(), nullptr);
        c.confirm(g);
        EXPECT_EQ(g.ringedPath(), "/MenuCanvas/Play");
        EXPECT_FALSE(g.shown("/MenuCanvas/GameMode")) << "the key that brings the ring back presses nothing";
        c.confirm(g);
        ASSERT_TRUE(g.shown("/MenuCanvas/GameMode"));
        // Level 1 is the only one open; the focus starts on the panel and reaches it.
        const std::string level1 = "/MenuCanvas/GameMode/LevelSelect/Pages/Page1/1";
        // Presses down at most eight times and stops as soon as the ring is on level 1. If it
        // never gets there, the assertion that follows prints where the ring ended up.
        for (int i = 0; i < 8 && g.ringedPath() != level1; ++i) c.down(g);
        ASSERT_EQ(g.ringedPath(), level1);
        c.confirm(g);
        // One frame more than the tap itself takes, so that the change of scene is done before its
        // name is read.
        g.fx.step();
        EXPECT_EQ(g.current(), "1pre");  // its hangar
    }
}

TEST(ControlsMenus, TheFocusedSliderAndTheLevelPagesMoveWithLeftAndRight) {
    Game g;
    g.store().setInt("seviyeac", 61);
    g.open("Menu");
    click(g, "/MenuCanvas/SettingsButton");
    auto* volume = g.at<engine::Slider>("/MenuCanvas/Settings/Panel/Volume");
    ASSERT_NE(volume, nullptr);
    // The first key only brings up the ring, so it is spent here and the presses in the loop
    // really move. The loop stops on the slider, or after six presses, and the assertion catches a
    // miss.
    g.tap(Key::Down);
    for (int i = 0; i < 6 && g.ringed() != volume; ++i) g.tap(Key::Up);
    ASSERT_EQ(g.ringed(), volume);
    const float before = volume->value;
    g.tap(Key::Left);
    // One press moves the slider by a tenth of its range and stops at the lower end. On a range of
    // 0 to 1 a value of 0.7 goes to 0.6, and 0.05 goes to 0.
    EXPECT_NEAR(volume->value, std::max(volume->minValue, before - 0.1f * (volume->maxValue - volume->minValue)), 1e-4f);
    g.tap(Key::Right);
    g.tap(Key::Right);
    // One step left and two right end a step above the start, unless the slider began at its
    // maximum: 1 goes to 0.9, back to 1 and stays there. Asking only for no less than the start
    // covers both.
    EXPECT_GT(volume->value, before - 1e-4f);
    EXPECT_EQ(g.ringed(), volume) << "left and right move the slider, not the focus";
    g.tap(Key::Escape);
    EXPECT_FALSE(g.shown("/MenuCanvas/Settings/Panel"));

    // The level pages: the bar below them turns a page a press, and the pages come to rest there.
    click(g, "/MenuCanvas/Play");
    auto* bar = g.at<engine::Scrollbar>("/MenuCanvas/GameMode/LevelSelect/Scroll");
    ASSERT_NE(bar, nullptr);
    g.tap(Key::Down);
    for (int i = 0; i < 12 && g.ringed() != bar; ++i) g.tap(Key::Down);
    ASSERT_EQ(g.ringed(), bar);
    // A single press must bring the bar to 0.5. The second of waiting, 50 frames, lets the pages
    // settle, because the buttons reached next depend on which page is in view.
    g.tap(Key::Right);
    g.frames(1.0f);
    EXPECT_NEAR(bar->value, 0.5f, 0.01f);
    g.tap(Key::Up);  // onto the second page's buttons
    ASSERT_NE(g.ringed(), nullptr);
    // A level button's object is named by its number, so the name can be read as one. If the ring
    // landed on something else, stoi would throw and fail the test.
    const std::string& level = g.ringed()->gameObject().name();
    EXPECT_GE(std::stoi(level), 21) << g.ringedPath();
    EXPECT_LE(std::stoi(level), 40) << g.ringedPath();
}

// Each case is run with Escape and again with B, ten runs in all. The key must close only the
// topmost panel, so a case names what goes, what remains and the scene the player ends in.
TEST(ControlsMenus, EscapeAndBPressTheWayBackOfThePanelOnTop) {
    struct Case {
        const char* name;
        const char* scene;
        std::function<void(Game&)> open;
        const char* closed;  // shown before the key, hidden after it
        const char* stays;   // still shown after it
        const char* lands;   // the scene after it
    };
    const Case cases[] = {
        {"game modes", "Menu", [](Game& g) { click(g, "/MenuCanvas/Play"); }, "/MenuCanvas/GameMode", "/MenuCanvas/Play", "Menu"},
        {"boss difficulty over the game modes", "Menu",
         [](Game& g) {
             click(g, "/MenuCanvas/Play");
             // Switched on directly, so this case needs neither the stored bossac nor a click on
             // Boss, as the reachability test does.
             g.scene().findPath("/MenuCanvas/BossDifficulty")->setActive(true);
         },
         "/MenuCanvas/BossDifficulty", "/MenuCanvas/Play", "Menu"},
        {"reset question over the settings", "Menu",
         [](Game& g) {
             click(g, "/MenuCanvas/SettingsButton");
             click(g, "/MenuCanvas/Settings/Panel/Reset");
         },
         "/MenuCanvas/Message", "", "Menu"},  // its No opens the menu afresh
        {"rate us", "Menu", [](Game& g) { click(g, "/MenuCanvas/RateUsButton"); }, "/MenuCanvas/RateUs", "/MenuCanvas/Play", "Menu"},
        {"hangar", "5pre", [](Game&) {}, "", "", "Menu"},
    };
    for (const bool pad : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pad ? ", B" : ", Escape"));
            Game g;
            g.open(c.scene);
            c.open(g);
            // Looks at the first character, so an empty path skips the check. The hangar case uses
            // this: its way back leaves the scene, and there is no panel to watch.
            if (*c.closed) {
                ASSERT_TRUE(g.shown(c.closed));
            }
            if (pad) {
                g.tap(PadButton::B);
            } else {
                g.tap(Key::Escape);
            }
            // A frame beyond the two of the tap, so that a key which loads a scene has taken
            // effect before the scene's name is compared.
            g.fx.step();
            EXPECT_EQ(g.current(), c.lands);
            if (*c.closed) {
                EXPECT_FALSE(g.shown(c.closed));
            }
            if (*c.stays) {
                EXPECT_TRUE(g.shown(c.stays));
            }
        }
    }
}

// ---- a level by keys and pad --------------------------------------------------------------

struct Steer {
    const char* name;
    // Called with true to lean or press and with false to let go. Both calls must use the same
    // control, or the fighter would go on flying after the release.
    std::function<void(engine::Input&, bool on)> hold;
    // The y axis points up the screen here, while the stick's own y grows downwards: a lean of
    // -0.625 has the way {0, 1}. The dead zone case has a zero way, as no movement is expected.
    glm::vec2 way;  // the screen direction it should fly
    float pace;     // of the whole lean, 0..1
};

// Measures the flight twice: over 0.2 s for direction and speed on the screen, then over three
// more seconds to see that the bounds hold. The first stretch is kept short so that the fighter is
// still clear of them.
TEST(ControlsLevel, StickDpadAndKeysFlyTheFighterAtAThumbsPaceInsideItsBounds) {
    const Steer cases[] = {
        {"stick right", [](engine::Input& in, bool on) { in.padAxisEvent(PadAxis::LeftX, on ? 1.0f : 0.0f); }, {1, 0}, 1.0f},
        {"stick half up", [](engine::Input& in, bool on) { in.padAxisEvent(PadAxis::LeftY, on ? -0.625f : 0.0f); }, {0, 1}, 0.5f},
        {"stick in its dead zone", [](engine::Input& in, bool on) { in.padAxisEvent(PadAxis::LeftX, on ? 0.2f : 0.0f); }, {0, 0}, 0.0f},
        {"d-pad left", [](engine::Input& in, bool on) { in.padButtonEvent(PadButton::DpadLeft, on); }, {-1, 0}, 1.0f},
        {"arrow down", [](engine::Input& in, bool on) { in.keyEvent(Key::Down, on); }, {0, -1}, 1.0f},
        {"D", [](engine::Input& in, bool on) { in.keyEvent(Key::D, on); }, {1, 0}, 1.0f},
    };
    for (const Steer& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.store().setInt("hangioyuncu", 2);
        g.open("2");
        Ref<GameObject> f = g.awaitFighter();
        ASSERT_TRUE(f);
        f->transform().setPosition({0, 0, -2});  // above the support buttons' row
        const glm::vec2 from = g.screenOf(f->transform().position());
        c.hold(g.in(), true);
        g.frames(0.2f);
        const glm::vec2 travel = g.screenOf(f->transform().position()) - from;
        // kStickSpeed counts in screen heights per second, so the distance in pixels is speed
        // times height times 0.2 s, scaled by the lean. The half lean is expected to cover half as
        // far as the full one.
        const float expected = PlayerControl::kStickSpeed * g.rt().screenSize.y * 0.2f * c.pace;
        // Compares the part of the travel along the wanted way, with a tenth of the distance and
        // two pixels of slack. In the dead zone case the way is zero, so this is 0 against 0 and
        // says nothing.
        EXPECT_NEAR(glm::dot(travel, c.way), expected, 0.1f * expected + 2.0f);
        // What is left after taking away the part along the way is sideways drift, at most a
        // pixel. For the dead zone case the whole travel is left, so this line is the one that
        // proves the fighter stood still.
        EXPECT_NEAR(glm::length(travel - c.way * glm::dot(travel, c.way)), 0.0f, 1.0f);
        // Held on, it stops on its bounds as a dragged one does.
        g.frames(3.0f);
        c.hold(g.in(), false);
        g.fx.step();
        auto* pc = f->getComponent<PlayerControl>();
        const glm::vec3 p = f->transform().position();
        EXPECT_GE(p.x, pc->minX - 1e-4f);
        EXPECT_LE(p.x, pc->maxX + 1e-4f);
        EXPECT_GE(p.z, pc->minZ - 1e-4f);
        EXPECT_LE(p.z, pc->maxZ + 1e-4f);
        EXPECT_EQ(p.y, 0.0f);
        // Being inside the bounds would also be true of a fighter that stopped early, so a steered
        // one must touch one as well. The flight to the left is judged by |x| against maxX, which
        // relies on minX lying about as far out as maxX.
        if (c.pace > 0.0f) {
            EXPECT_TRUE(std::abs(p.x) >= pc->maxX - 1e-3f || p.z >= pc->maxZ - 1e-3f || p.z <= pc->minZ + 1e-3f) << "it reached a bound";
        }
    }
}

TEST(ControlsLevel, AFlownFighterRunsItsSecretWeaponsAsAHeldOneDoes) {
    Game g;
    g.store().setInt("hangioyuncu", 1);
    g.store().setInt("hangiupgrade", 6);
    g.open("2");
    ASSERT_TRUE(g.awaitFighter());
    // One frame of lean is enough to take the controls. The stick then rests for the 3.5 s that
    // follow, so the wait for the bomber must go on without further input.
    g.in().padAxisEvent(PadAxis::LeftX, 0.6f);
    g.fx.step();
    g.in().padAxisEvent(PadAxis::LeftX, 0.0f);
    g.frames(3.5f);  // the first bomber comes after three seconds at the controls
    EXPECT_GE(g.scene().countWithTag("bomber"), 1u);
}

struct SupportPress {
    const char* name;
    std::function<void(Game&)> press;
    int ability;  // 0 artillery, 1 allies, 2 gauss
};

TEST(ControlsLevel, FaceButtonsAndNumberKeysCallTheSupportsWhenReadyAndStartPauses) {
    const SupportPress cases[] = {
        {"pad Y", [](Game& g) { g.tap(PadButton::Y); }, 0}, {"pad X", [](Game& g) { g.tap(PadButton::X); }, 1},
        {"pad A", [](Game& g) { g.tap(PadButton::A); }, 2}, {"key 1", [](Game& g) { g.tap(Key::Num1); }, 0},
        {"key 2", [](Game& g) { g.tap(Key::Num2); }, 1},    {"key 3", [](Game& g) { g.tap(Key::Num3); }, 2},
    };
    for (const SupportPress& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.open("12");
        auto* gc = g.scene().findWithTag("GameControl")->getComponent<GameControl>();
        // The order must match SupportPress::ability, which indexes this array. The pointers lead
        // into the GameControl of the loaded scene and are good only while it stays loaded.
        float* clocks[] = {&gc->artillerysuresi, &gc->reinforcementsuresi, &gc->gausssuresi};
        // Not ready: nothing happens.
        const float waiting = *clocks[c.ability];
        c.press(g);
        // The clocks run down, so over the two frames of the tap an unused one falls a little. A
        // support that had been called would have jumped up to its recharge time instead.
        EXPECT_LT(*clocks[c.ability], waiting);
        // All three are made ready, not just the one under test, so that a press which calls the
        // wrong support or several of them shows up in the loop below.
        for (float* clock : clocks) *clock = 0.0f;
        g.fx.step(2);
        c.press(g);
        for (int i = 0; i < 3; ++i) {
            if (i == c.ability) {
                EXPECT_GT(*clocks[i], 40.0f) << "the pressed support recharges";
            } else {
                EXPECT_LE(*clocks[i], 0.0f) << "support " << i << " was not pressed";
            }
        }
    }
    // Start pauses and, on the pause panel, resumes; B leaves for the menu as Escape does.
    Game g;
    g.open("12");
    g.tap(PadButton::Start);
    EXPECT_EQ(g.rt().time.timeScale, 0.0f);
    EXPECT_TRUE(g.shown("/PauseCanvas/PausePanel"));
    g.tap(PadButton::Start);
    EXPECT_EQ(g.rt().time.timeScale, 1.0f);
    EXPECT_FALSE(g.shown("/PauseCanvas/PausePanel"));
    g.tap(Key::P);
    EXPECT_EQ(g.rt().time.timeScale, 0.0f);
    g.tap(PadButton::DpadDown);  // the ring shows on Resume
    // The press before this one only showed the ring, so this is the first that moves it, from
    // Resume to Restart. The game is paused meanwhile, so the focus must move with a time scale of
    // 0.
    g.tap(PadButton::DpadDown);
    EXPECT_EQ(g.ringedPath(), "/PauseCanvas/PausePanel/Restart");
    g.tap(PadButton::B);
    EXPECT_EQ(g.current(), "Menu");
    // Leaving from the pause panel must also undo the pause, or the menu would start with time
    // standing still.
    EXPECT_EQ(g.rt().time.timeScale, 1.0f);
}

// Press and first movement are both fed before a single step, so one frame has to deal with the
// two together. The mouse and the touch are put through the same motions and must give the same
// result.
TEST(ControlsLevel, AMousePressOnTheFighterThatMovesWithinItsFirstFrameDragsTheWholeWay) {
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "touch");
        Game g;
        g.store().setInt("hangioyuncu", 1);
        g.open("2");
        Ref<GameObject> f = g.awaitFighter();
        ASSERT_TRUE(f);
        const glm::vec2 start = g.screenOf(f->transform().position());
        const glm::vec2 step(7.6f, 0.0f);
        if (mouse) {
            g.in().mouseButtonEvent(0, true, start);
            g.in().mouseMoved(start + step);
        } else {
            g.in().touchEvent(0, TouchPhase::Began, start);
            g.in().touchEvent(0, TouchPhase::Moved, start + step);
        }
        g.fx.step();
        EXPECT_TRUE(f->getComponent<PlayerControl>()->dragging);
        // The fighter must have moved by the full 7.6 pixels. Had it been gripped at the pointer's
        // later position, it would not have moved yet and would trail by that distance for the
        // rest of the drag.
        EXPECT_NEAR(g.screenOf(f->transform().position()).x - start.x, step.x, 0.3f);
        // Measured from the start and not from the last position, so the check below covers the
        // whole drag, including the part made in the first frame.
        const glm::vec2 end = start + glm::vec2(60.0f, 0.0f);
        if (mouse) g.in().mouseMoved(end);
        else g.in().touchEvent(0, TouchPhase::Moved, end);
        g.fx.step();
        EXPECT_NEAR(g.screenOf(f->transform().position()).x - start.x, 60.0f, 0.3f);
    }
}

TEST(ControlsLevel, TheStickSteersTheWarpsShipAndTheArrowsRingNoneOfItsButtons) {
    Game g;
    // Stored before the scene is opened, so the value is there when the warp starts.
    g.store().setString("sahneismihafiza", "2");
    g.open("gecis");
    Ref<GameObject> ship = g.scene().find("Ship");
    ASSERT_TRUE(ship);
    const float x0 = ship->transform().position().x;
    g.in().padAxisEvent(PadAxis::LeftX, -1.0f);
    g.frames(0.3f);
    g.in().padAxisEvent(PadAxis::LeftX, 0.0f);
    EXPECT_LT(ship->transform().position().x, x0 - 1.0f);
    g.tap(Key::Left);
    // In the menus an arrow or Return would bring up the ring. Both are tried here, since either
    // could do so, and the ring must still be absent after them.
    g.tap(Key::Return);
    EXPECT_EQ(g.ringed(), nullptr);
}

// ---- the input itself ---------------------------------------------------------------------

TEST(ControlsInput, TheStickHasARadialDeadZoneAndTheAxesTakeWhicheverLeansFurthest) {
    struct Case {
        float x, y;
        bool right;  // the key held with it
        float horizontal, vertical;
    };
    // The dead zone goes by the stick's distance from rest: 0.17 on both axes is about 0.24 away
    // and reads 0. Beyond it the lean is stretched to the full range; 0.625 reading 0.5 fits a
    // zone of 0.25, as (0.625 - 0.25) / 0.75 = 0.5. With -0.4 against the right key, the key's
    // full 1 outweighs the stick.
    const Case cases[] = {
        {0.0f, 0.0f, false, 0.0f, 0.0f},   {0.24f, 0.0f, false, 0.0f, 0.0f}, {0.17f, 0.17f, false, 0.0f, 0.0f},
        {1.0f, 0.0f, false, 1.0f, 0.0f},   {0.625f, 0.0f, false, 0.5f, 0.0f}, {0.0f, -1.0f, false, 0.0f, 1.0f},
        {-0.4f, 0.0f, true, 1.0f, 0.0f},   {-1.0f, 0.0f, false, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        engine::Input in;
        in.padAxisEvent(PadAxis::LeftX, c.x);
        in.padAxisEvent(PadAxis::LeftY, c.y);
        if (c.right) in.keyEvent(Key::Right, true);
        // Events are fed first, then the frame begins, and only then is the state read. The replay
        // test below keeps the same order.
        in.beginFrame();
        // An axis event alone is enough for the pad to count as connected, even one that reports
        // the stick at rest.
        EXPECT_TRUE(in.pad().connected());
        EXPECT_NEAR(in.axis("Horizontal"), c.horizontal, 1e-5f);
        // The sign turns over on this axis: the stick pushed up reports y = -1 and the game reads
        // +1.
        EXPECT_NEAR(in.axis("Vertical"), c.vertical, 1e-5f);
    }
}

TEST(ControlsInput, AReplayDrivesThePadAndAPulledPadLetsGoOfWhatItHeld) {
    engine::InputReplay replay;
    ASSERT_EQ(replay.parse("0.1 pad button down a\n0.1 pad axis leftx -0.8\n0.2 pad removed\n0.3 key down 3\n", "pad.txt"),
              std::nullopt);
    engine::Input in;
    // Hands over the events due by 0.1 s, here both the button and the axis line; the later ones
    // wait for their own feed.
    replay.feed(0.1, in);
    in.beginFrame();
    EXPECT_TRUE(in.pad().buttonDown(PadButton::A));
    EXPECT_TRUE(in.pad().button(PadButton::A));
    EXPECT_FLOAT_EQ(in.pad().axis(PadAxis::LeftX), -0.8f);
    replay.feed(0.2, in);
    in.beginFrame();
    EXPECT_FALSE(in.pad().connected());
    EXPECT_FALSE(in.pad().button(PadButton::A));
    // Nothing in the script lets go of A, so the removal itself must produce the release. Code
    // that waits for the button to come up would otherwise wait for ever.
    EXPECT_TRUE(in.pad().buttonUp(PadButton::A));
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    replay.feed(0.3, in);
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::Num3));

    const std::pair<const char*, const char*> bad[] = {
        {"0 pad button down z\n", "pad.txt:1: unknown pad button \"z\""},
        {"0 pad axis leftx 2\n", "pad.txt:1: a pad axis takes a value from -1 to 1"},
        {"0 pad axis sideways 0.5\n", "pad.txt:1: unknown pad axis \"sideways\""},
        {"0 pad button pressed a\n", "pad.txt:1: a pad button's phase is down or up, not \"pressed\""},
        {"0 pad wiggle\n", "pad.txt:1: a pad line is pad button, pad axis, pad connected or pad removed, not \"wiggle\""},
        {"0 pad connected now\n", "pad.txt:1: unexpected \"now\""},
    };
    for (const auto& [text, why] : bad) EXPECT_EQ(replay.parse(text, "pad.txt"), std::optional<std::string>(why)) << text;
}

// The window backend with one of SDL's virtual pads, plugged in and pulled out while it runs.
TEST(ControlsWindow, APadPluggedInWhileTheGameRunsPlaysAndPullingItOutLetsGoOfIt) {
    // Set up before the window is opened, because SDL reads these settings as it starts. Being
    // declared first it is destroyed last, after the window, and also when the test leaves early
    // through a skip or a failed assertion.
    struct Env {
        Env() {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);  // as the other window runs: no GL driver loaded
            // The offscreen window never has the focus, and without it SDL holds a pad's events back.
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        }
        ~Env() {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("SDL_VIDEO_EGL_DRIVER");
            SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        }
    } env;
    SceneFixture fx;
    fx.load("empty", [](engine::Scene& s) { s.create("nothing"); });
    std::string why;
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::open({}, why);
    // A machine that cannot open such a window skips the test and gives the reason.
    if (!window) GTEST_SKIP() << why;
    window->start(fx.app);
    // An ASSERT in a lambda leaves only the lambda, so a stop requested by the window is reported
    // as a failure but the test body runs on.
    const auto steps = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_NE(window->step(fx.app), engine::SdlWindow::Step::Stop);
    };
    const engine::Gamepad& pad = fx.rt().input().pad();
    steps(2);
    EXPECT_FALSE(pad.connected());

    // The virtual pad gets as many axes and buttons as SDL's controller layout, so the
    // SDL_CONTROLLER constants can serve directly as its indices below. A negative result means
    // that it could not be attached.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    steps(2);
    EXPECT_TRUE(pad.connected());
    // The test's own handle, needed only to set the virtual state. SDL counts the opens of a
    // device, so closing it further down does not close the pad for anyone else who has it open.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
    // SDL passes on the virtual state when it next updates its joysticks, so the values set above
    // can be read only after the window has stepped.
    steps(2);
    EXPECT_TRUE(pad.button(PadButton::Start));
    EXPECT_FLOAT_EQ(pad.axis(PadAxis::LeftX), -1.0f);
    EXPECT_FLOAT_EQ(fx.rt().input().axis("Horizontal"), -1.0f);
    SDL_JoystickClose(stick);

    // The pad goes while Start is still held and the stick still leans left. The checks below
    // therefore show that pulling it out clears both, with no release event from the test.
    SDL_JoystickDetachVirtual(device);
    steps(2);
    EXPECT_FALSE(pad.connected());
    EXPECT_FALSE(pad.button(PadButton::Start));
    EXPECT_EQ(fx.rt().input().axis("Horizontal"), 0.0f);
    window->finish(fx.app);
}

}  // namespace
