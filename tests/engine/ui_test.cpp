/*
 * Feeds touches, mouse events and keys into a running scene, steps frames, and checks which
 * operations the widgets under the pointer or focus ring call. UiTest::load builds a canvas and a
 * Target, whose reflected operations append to lists that the tests compare. A press spans several
 * frames, so the helpers send one event and then step; tests that need two events in one frame
 * talk to the input directly. Other tests call the layout, hit-test and input code straight,
 * without going through a press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/SceneFixture.h"

using engine::Button;
using engine::GameObject;
using engine::Scene;
using engine::TouchPhase;
using glm::vec2;
using testing_support::SceneFixture;

namespace {

// Records every operation and pointer hook that reaches it.
class Target : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Target)
    std::vector<std::string> calls;
    std::vector<float> values;
    int downs = 0, drags = 0;

    void hit() { calls.push_back("hit"); }
    void hitN(int n) { calls.push_back("hitN " + std::to_string(n)); }
    void volume(float v) { values.push_back(v); }
    void named(const std::string& s) { calls.push_back("named " + s); }

    // The strings registered here are the names that bindings use as their operation. The method's
    // parameter decides which argument fits: none for hit, int for hitN, text for named, and float
    // for volume, which is what a slider hands over.
    void reflect(engine::Fields& f) override {
        f.op("hit", &Target::hit);
        f.op("hitN", &Target::hitN);
        f.op("volume", &Target::volume);
        f.op("named", &Target::named);
    }
    void onPointerDown() override { ++downs; }
    void onPointerDrag() override { ++drags; }
    bool takesPointerInput() const override { return true; }
};

// A 200 x 100 widget whose lower left corner sits at (x, y) on the default 720 x 1280 canvas.
template <class W>
W& widgetAt(GameObject& o, float x, float y, vec2 size = {200, 100}) {
    auto& w = o.addComponent<W>();
    // With both anchors and the pivot at zero, position is the offset from the parent rect's lower
    // left corner to the widget's own. Under a widget parent it adds up: 50 inside a window at 100
    // lands at 150.
    w.anchorMin = w.anchorMax = w.pivot = vec2(0);
    w.position = {x, y};
    w.size = size;
    return w;
}

// The two pointers refer to objects owned by the loaded scene and are set again by each load. A
// test that loads once per table row therefore starts every row with a fresh Target and empty
// lists, and must not keep widget pointers from the row before.
struct UiTest : ::testing::Test {
    SceneFixture fx;
    Target* target = nullptr;
    GameObject* canvas = nullptr;

    // A scene with a canvas and a target; `build` adds the widgets under the canvas.
    void load(const std::function<void(Scene&, GameObject& canvas, GameObject& target)>& build) {
        // The target and canvas are made before build runs, so the widgets can be bound to the
        // target at once. The callbacks capture test locals by reference, and tests use the
        // pointers they fill as soon as load returns.
        fx.load("ui", [&](Scene& s) {
            GameObject& t = s.create("target");
            target = &t.addComponent<Target>();
            canvas = &s.create("canvas");
            canvas->addComponent<engine::Canvas>();
            build(s, *canvas, t);
        });
    }
    // The button is 200 x 100, so one at (100, 200) covers 100..300 by 200..300. The op must be a
    // name that Target reflects. The default takes no argument; a caller passing "hitN" also has
    // to set argKind to "int" for the binding to resolve.
    Button& button(Scene& s, GameObject& parent, GameObject& t, float x, float y, const std::string& op = "hit") {
        Button& b = widgetAt<Button>(s.create("button", &parent), x, y);
        b.onClick.target = t;
        b.onClick.operation = op;
        return b;
    }
    engine::Input& input() { return fx.rt().input(); }
    // One event, then one frame, so each phase is handled in a frame of its own. Positions are
    // screen pixels, which equal canvas units as long as the screen has the canvas's own size.
    void touch(TouchPhase phase, vec2 p, int finger = 0) {
        input().touchEvent(finger, phase, p);
        fx.step();
    }
    // Down at `from`, across to `to`, up there: three frames.
    void swipe(vec2 from, vec2 to) {
        touch(TouchPhase::Began, from);
        touch(TouchPhase::Moved, to);
        touch(TouchPhase::Ended, to);
    }
};

struct PressCase {
    const char* name;
    // A plain function pointer, so a row's lambda can capture nothing and gets the button as its
    // argument. It runs after the load and before the pointer goes down.
    void (*tweak)(Button&);
    vec2 from, to;
    bool mouse;
    bool pressedLook;  // while held at `to`
    int calls;
};

TEST_F(UiTest, PressesReachTheOperationOnlyWhenStartedAndReleasedOnAnInteractableButton) {
    const PressCase cases[] = {
        {"tap inside", [](Button&) {}, {150, 250}, {150, 250}, false, true, 1},
        {"mouse click inside", [](Button&) {}, {150, 250}, {150, 250}, true, true, 1},
        {"slide within the button", [](Button&) {}, {110, 210}, {290, 290}, false, true, 1},
        {"tap outside", [](Button&) {}, {350, 250}, {350, 250}, false, false, 0},
        {"slide in from outside", [](Button&) {}, {350, 250}, {150, 250}, false, false, 0},
        {"released outside cancels", [](Button&) {}, {150, 250}, {150, 600}, true, true, 0},
        {"not interactable", [](Button& b) { b.setInteractable(false); }, {150, 250}, {150, 250}, false, false, 0},
        {"hidden", [](Button& b) { b.gameObject().setActive(false); }, {150, 250}, {150, 250}, false, false, 0},
        {"hidden parent", [](Button& b) { b.gameObject().parent()->setActive(false); }, {150, 250}, {150, 250}, true, false, 0},
    };
    // The button covers 100..300 by 200..300. So (150, 250) is on it, (350, 250) is 50 to its
    // right, and (150, 600) is well above it.
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = nullptr;
        // The extra "group" object lets the hidden-parent row switch off the button's parent while
        // the canvas stays active. It has no widget, and the button is still placed as if it hung
        // from the canvas itself.
        load([&](Scene& s, GameObject& cv, GameObject& t) { b = &button(s, s.create("group", &cv), t, 100, 200); });
        c.tweak(*b);
        if (c.mouse) {
            input().mouseButtonEvent(0, true, c.from);
            fx.step();
            input().mouseMoved(c.to);
            fx.step();
        } else {
            touch(TouchPhase::Began, c.from);
            touch(TouchPhase::Moved, c.to);
        }
        // The pressed look belongs to the press, not to where the pointer is now: in the row
        // released outside, it still holds at (150, 600). Only the release position decides
        // whether the operation is called.
        EXPECT_EQ(b->pressed(), c.pressedLook);
        EXPECT_TRUE(target->calls.empty()) << "nothing fires before the release";
        if (c.mouse) {
            input().mouseButtonEvent(0, false, c.to);
            fx.step();
        } else {
            touch(TouchPhase::Ended, c.to);
        }
        EXPECT_EQ(target->calls.size(), static_cast<std::size_t>(c.calls));
        // The release must clear the look in each row, also where it called nothing.
        EXPECT_FALSE(b->pressed());
    }
}

// A button that is not interactable calls only its locked binding (a notice of how it opens),
// and a press that outlives a change of state calls neither binding.
TEST_F(UiTest, ALockedButtonCallsOnlyItsLockedBindingAndAPressAcrossAStateChangeCallsNothing) {
    struct Case {
        const char* name;
        bool interactable;   // when the finger goes down
        bool flipMidPress;   // the state changes while it is down
        bool lockedBinding;  // a locked binding is authored
        vec2 release;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> none;
    const Case cases[] = {
        {"locked, tapped", false, false, true, {150, 250}, {"named how it opens"}},
        {"locked, released outside", false, false, true, {150, 600}, none},
        {"locked, nothing authored", false, false, false, {150, 250}, none},
        {"open, tapped", true, false, true, {150, 250}, {"hit"}},
        {"opened while held", false, true, true, {150, 250}, none},
        {"locked while held", true, true, true, {150, 250}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = nullptr;
        load([&](Scene& s, GameObject& cv, GameObject& t) { b = &button(s, cv, t, 100, 200); });
        if (c.lockedBinding) {
            // Reuses the click binding's target, so both bindings report to the same Target and
            // the recorded text tells them apart: "hit" for the open button, "named how it opens"
            // for the locked one.
            b->onLocked.target = b->onClick.target;
            b->onLocked.operation = "named";
            b->onLocked.argKind = "text";
            b->onLocked.textArg = "how it opens";
        }
        // Checked in the row without a locked binding too: an empty onLocked is valid, not an
        // error.
        ASSERT_EQ(b->bindingError(), std::nullopt);
        b->setInteractable(c.interactable);
        touch(TouchPhase::Began, {150, 250});
        // The flip falls between the frame that took the press and the one that sees the move. In
        // the row opened while held, the button is interactable at the release and the finger is
        // still on it, yet neither binding is called, because the state differs from the one at
        // the start of the press.
        if (c.flipMidPress) b->setInteractable(!c.interactable);
        touch(TouchPhase::Moved, c.release);
        touch(TouchPhase::Ended, c.release);
        EXPECT_EQ(target->calls, c.calls);
        EXPECT_FALSE(b->pressed());
    }
    // Activated without a finger (a key on a focused button), it answers the same way.
    Button* b = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& t) { b = &button(s, cv, t, 100, 200); });
    b->onLocked = b->onClick;
    b->onLocked.operation = "hitN";
    b->onLocked.argKind = "int";
    b->onLocked.intArg = 11;
    b->setInteractable(false);
    // No frame is stepped after click(), so the operation has to be called within it. The two
    // calls also show that it looks at the interactable state each time: first the locked binding
    // with 11, then the plain click.
    b->click();
    b->setInteractable(true);
    b->click();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"hitN 11", "hit"}));
    b->onLocked.operation = "hit";  // takes no int
    ASSERT_TRUE(b->bindingError().has_value());
    // The click binding is still valid here, so the message has to say that the locked one is at
    // fault, or an author would look in the wrong place.
    EXPECT_NE(b->bindingError()->find("locked"), std::string::npos) << *b->bindingError();
}

TEST_F(UiTest, ButtonPassesItsAuthoredArgumentAndCallsTheExtraOperationsAfter) {
    Button* b = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& t) { b = &button(s, cv, t, 100, 200, "hitN"); });
    b->onClick.argKind = "int";
    b->onClick.intArg = 7;
    // Extra operations receive the same argument as the main one, so each of them must take that
    // kind. One that does not fit makes the whole binding an error, even though the operation
    // itself and the first extra would resolve.
    b->onClick.alsoCall = {"hitN", "hit"};
    ASSERT_TRUE(b->bindingError().has_value()) << "hit takes no int";
    b->onClick.alsoCall = {"hitN"};
    EXPECT_EQ(b->bindingError(), std::nullopt);
    swipe({150, 250}, {150, 250});
    // The main call and the extra one both get intArg 7, hence two equal entries from a single
    // press.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"hitN 7", "hitN 7"}));
}

TEST_F(UiTest, BindingErrorsNameWhatDoesNotResolve) {
    struct Case {
        const char* name;
        void (*set)(engine::OpBinding&, GameObject& t);
        bool ok;
    };
    const Case cases[] = {
        {"no argument op", [](engine::OpBinding& b, GameObject& t) { b.target = t; b.operation = "hit"; }, true},
        {"text op, named class",
         [](engine::OpBinding& b, GameObject& t) {
             // Naming the component narrows the search to that class on the target. The row before
             // leaves it empty and still resolves, while a class the target does not have is an
             // error even if the operation's name exists there.
             b.target = t; b.component = "Target"; b.operation = "named"; b.argKind = "text"; b.textArg = "Menu";
         }, true},
        {"nothing bound", [](engine::OpBinding&, GameObject&) {}, true},
        {"unknown operation", [](engine::OpBinding& b, GameObject& t) { b.target = t; b.operation = "nope"; }, false},
        {"argument kind differs", [](engine::OpBinding& b, GameObject& t) { b.target = t; b.operation = "hitN"; }, false},
        {"bad argument kind", [](engine::OpBinding& b, GameObject& t) { b.target = t; b.operation = "hit"; b.argKind = "word"; }, false},
        {"class not on target",
         [](engine::OpBinding& b, GameObject& t) { b.target = t; b.component = "Other"; b.operation = "hit"; }, false},
        {"no target", [](engine::OpBinding& b, GameObject&) { b.operation = "hit"; }, false},
    };
    Button* b = nullptr;
    engine::Slider* slider = nullptr;
    GameObject* t = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& tg) {
        t = &tg;
        b = &widgetAt<Button>(s.create("b", &cv), 0, 0);
        slider = &widgetAt<engine::Slider>(s.create("s", &cv), 0, 0);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row set. A leftover target or argKind could make a later row
        // resolve, or fail, for the wrong reason.
        b->onClick = {};
        c.set(b->onClick, *t);
        EXPECT_EQ(!b->bindingError().has_value(), c.ok) << b->bindingError().value_or("");
        // The button's content check has to report the same binding error, or the same absence of
        // one.
        EXPECT_EQ(b->contentError(), b->bindingError());
    }
    slider->onChange.target = *t;
    // The slider supplies a float by itself, so an operation without a parameter does not fit,
    // although the same binding would be fine on a button.
    slider->onChange.operation = "hit";
    EXPECT_TRUE(slider->bindingError().has_value()) << "a slider needs a float operation";
    slider->onChange.operation = "volume";
    EXPECT_EQ(slider->bindingError(), std::nullopt);
}

TEST_F(UiTest, SliderFollowsTheDragAndReportsEachChange) {
    engine::Slider* sl = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& t) {
        sl = &widgetAt<engine::Slider>(s.create("slider", &cv), 100, 100, {400, 40});
        sl->onChange.target = t;
        sl->onChange.operation = "volume";
    });
    // Starts away from the first touched value, so that the quarter below counts as a change.
    // Being silent, it also leaves the list to the drag alone.
    sl->setValue(0.5f);
    EXPECT_TRUE(target->values.empty()) << "setValue does not notify";
    // The track runs from x = 100 to 500, so (200 - 100) / 400 gives 0.25. The press itself
    // already sets the value, without waiting for a move.
    touch(TouchPhase::Began, {200, 120});    // a quarter of the track
    fx.step();                               // held still: no new value
    touch(TouchPhase::Moved, {400, 130});    // three quarters
    // (900 - 100) / 400 would be 2 and is held at 1. The slider keeps the drag although the finger
    // has left its rect, and the release at the same point adds no fourth value.
    touch(TouchPhase::Moved, {900, 130});    // past the end: clamped
    touch(TouchPhase::Ended, {900, 130});
    EXPECT_EQ(target->values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(sl->value, 1.0f);
}

TEST_F(UiTest, TopMostWidgetUnderThePointerTakesThePress) {
    struct Case {
        const char* name;
        int coverOrder;        // sort order of the second canvas holding the cover
        bool coverBlocks;
        bool coverIsButton;
        const char* expected;  // which operation fires
    };
    const Case cases[] = {
        {"later sibling button on top", 0, true, true, "hitN 2"},
        {"blocking panel on top", 0, true, false, ""},
        {"see-through panel on top", 0, false, false, "hitN 1"},
        {"cover on a canvas sorted below", -1, true, true, "hitN 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load([&](Scene& s, GameObject& cv, GameObject& t) {
            // This button covers 100..300 by 200..300 and the covering one 150..350 by 220..320.
            // The tap at (200, 250) lies in both, so the drawing order alone decides, and the
            // number passed tells which one was called.
            Button& under = button(s, cv, t, 100, 200, "hitN");
            under.onClick.argKind = "int";
            under.onClick.intArg = 1;
            GameObject* host = &cv;
            // Order 0 keeps the cover on the same canvas, where the sibling created later lies on
            // top. Any other order needs a canvas of its own, and at -1 that canvas goes beneath
            // the first even though it was created after it.
            if (c.coverOrder != 0) {
                host = &s.create("canvas2");
                host->addComponent<engine::Canvas>().sortOrder = c.coverOrder;
            }
            if (c.coverIsButton) {
                Button& over = button(s, *host, t, 150, 220, "hitN");
                over.onClick.argKind = "int";
                over.onClick.intArg = 2;
            } else {
                widgetAt<engine::Panel>(s.create("dim", host), 0, 0, {720, 1280}).blocksInput = c.coverBlocks;
            }
            // A label on top never takes a press.
            widgetAt<engine::Label>(s.create("caption", &cv), 0, 0, {720, 1280}).setText("over everything");
        });
        swipe({200, 250}, {200, 250});
        // The test on the first character turns "" into an empty list. Without it the expectation
        // would be one call with an empty name.
        const std::vector<std::string> expected = *c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
        EXPECT_EQ(target->calls, expected);
    }
}

TEST_F(UiTest, LayoutFitsTheCanvasAndHangsChildrenFromTheirParentRect) {
    engine::Canvas c;
    // The canvas is 720 x 1280 and takes the smaller of the two ratios: min(1440 / 720, 1280 /
    // 1280) = 1. It stays 720 wide, which leaves (1440 - 720) / 2 = 360 on each side.
    const engine::UiFrame wide = engine::canvasFrame(c, {1440, 1280});  // bars left and right
    EXPECT_EQ(wide.rect.min, vec2(360, 0));
    EXPECT_EQ(wide.rect.max, vec2(1080, 1280));
    // Here the width limits: 360 / 720 = 0.5, so the canvas is 640 high and begins at (1280 - 640)
    // / 2 = 320.
    const engine::UiFrame half = engine::canvasFrame(c, {360, 1280});   // bars top and bottom
    EXPECT_FLOAT_EQ(half.scale, 0.5f);
    EXPECT_EQ(half.rect.min, vec2(0, 320));

    engine::Panel stretched;  // the parent rect less a 10-unit margin
    stretched.anchorMin = vec2(0);
    stretched.anchorMax = vec2(1);
    // With stretched anchors, size is added to the span between them. The parent is 200 x 100 and
    // the scale is 2, so -20 takes off 40 each way: 160 x 60, centred in the parent.
    stretched.size = vec2(-20);
    const engine::UiRect parent{{100, 100}, {300, 200}};
    const engine::UiRect r = engine::widgetRect(stretched, parent, 2.0f);
    EXPECT_EQ(r.min, vec2(120, 120));
    EXPECT_EQ(r.max, vec2(280, 180));
    engine::Panel corner;  // top right corner, pivot at its own top right, 5 units in
    corner.anchorMin = corner.anchorMax = corner.pivot = vec2(1);
    // The anchor is the parent's corner (300, 200). The offset of -5 at scale 2 puts the pivot,
    // here also the widget's maximum, at (290, 190); the doubled size of 80 x 40 then gives the
    // minimum (210, 150).
    corner.position = vec2(-5);
    corner.size = vec2(40, 20);
    const engine::UiRect k = engine::widgetRect(corner, parent, 2.0f);
    EXPECT_EQ(k.max, vec2(290, 190));
    EXPECT_EQ(k.min, vec2(210, 150));

    // Routing uses the same maths: on a wide screen the button moves with the canvas.
    load([&](Scene& s, GameObject& cv, GameObject& t) { button(s, cv, t, 0, 0); });
    // Set after the load, so routing has to use the current screen size. The canvas now starts at
    // x = 360 and the button covers 360..560: a tap at 50 falls in the left bar, and 410 is the
    // same spot within the button as before.
    fx.rt().screenSize = {1440, 1280};
    swipe({50, 50}, {50, 50});
    EXPECT_TRUE(target->calls.empty());
    swipe({410, 50}, {410, 50});
    EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(UiTest, ScrollbarDragMovesItsValueAndTheContent) {
    engine::Scrollbar* bar = nullptr;
    GameObject* page = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& t) {
        GameObject& pages = s.create("pages", &cv);
        page = &s.create("page2", &pages);
        button(s, *page, t, 820, 600);  // the second page, off screen at value 0
        bar = &widgetAt<engine::Scrollbar>(s.create("bar", &cv), 0, 0, {720, 40});
        // The handle is half of the 720 track, 360 wide, with its middle at 180 for value 0. That
        // leaves 360 of free travel, so dragging from 180 to 540 takes the value from 0 to exactly
        // 1.
        bar->handleSize = 0.5f;
        bar->content = pages;
        // The offset of the content at value 1. It brings the button from x = 820 to 100, while at
        // value 0 it lies past the canvas's right edge at 720.
        bar->contentTravel = {-720, 0};
    });
    touch(TouchPhase::Began, {180, 20});  // on the handle's middle: it does not jump
    EXPECT_FLOAT_EQ(bar->value, 0.0f);
    touch(TouchPhase::Moved, {540, 20});  // handle to the far end
    touch(TouchPhase::Ended, {540, 20});
    EXPECT_FLOAT_EQ(bar->value, 1.0f);
    const auto ui = engine::layoutUi(fx.scene(), fx.rt().screenSize);
    const engine::UiElement* e = engine::findElement(ui, page->children()[0]->getComponent<Button>());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rect.min, vec2(100, 600));
    swipe({150, 650}, {150, 650});
    EXPECT_EQ(target->calls.size(), 1u) << "the scrolled-in button is pressed where it is drawn";
}

TEST_F(UiTest, AClippingWidgetShowsAndPassesPressesOnlyInsideItsRect) {
    Button* inside = nullptr;
    Button* across = nullptr;
    Button* outside = nullptr;
    engine::Panel* window = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& t) {
        window = &widgetAt<engine::Panel>(s.create("window", &cv), 100, 100, {400, 400});
        window->clipsChildren = true;
        // The window takes no press of its own, so whatever is hit in this test can only be one of
        // the three buttons.
        window->blocksInput = false;
        GameObject& w = window->gameObject();
        inside = &button(s, w, t, 50, 50, "hitN");    // 150..350 x 150..250
        inside->onClick.argKind = "int";
        inside->onClick.intArg = 1;
        across = &button(s, w, t, 300, 200, "hitN");  // 400..600 x 300..400: half in the window
        across->onClick.argKind = "int";
        across->onClick.intArg = 2;
        outside = &button(s, w, t, 450, 300, "hitN");  // 550..750 x 400..500: wholly beside it
        outside->onClick.argKind = "int";
        outside->onClick.intArg = 3;
    });
    struct Case {
        const char* what;
        bool clips;
        bool outsideLaidOut;
    };
    for (const Case& c : {Case{"clipping", true, false}, Case{"not clipping", false, true}}) {
        SCOPED_TRACE(c.what);
        window->clipsChildren = c.clips;
        // Laid out again for each row, because the result depends on the flag just set. No pointer
        // is involved yet: these checks question the layout and the hit test directly.
        const auto ui = engine::layoutUi(fx.scene(), fx.rt().screenSize);
        EXPECT_NE(engine::findElement(ui, inside), nullptr);
        EXPECT_NE(engine::findElement(ui, across), nullptr);
        EXPECT_EQ(engine::findElement(ui, outside) != nullptr, c.outsideLaidOut) << "what the window hides is not drawn";
        const engine::UiElement* hit = engine::hitTest(ui, {650, 450});
        // Nothing may lie under the point, in which case hit is null; the guard makes that count
        // as not hitting the button.
        EXPECT_EQ(hit && hit->widget == outside, !c.clips);
        hit = engine::hitTest(ui, {550, 350});  // the half of `across` beyond the window
        EXPECT_EQ(hit && hit->widget == across, !c.clips);
        hit = engine::hitTest(ui, {450, 350});
        EXPECT_TRUE(hit && hit->widget == across) << "its visible half is pressed";
    }
    // The last row left clipping off, so it has to be turned on again before the real presses
    // below.
    window->clipsChildren = true;
    swipe({650, 450}, {650, 450});
    swipe({550, 350}, {550, 350});
    EXPECT_TRUE(target->calls.empty()) << "nothing is pressed through the clipped parts";
    swipe({450, 350}, {450, 350});
    swipe({200, 200}, {200, 200});
    EXPECT_EQ(target->calls, (std::vector<std::string>{"hitN 2", "hitN 1"}));
}

TEST_F(UiTest, ObjectsDestroyedOrHiddenMidPressAreLeftAlone) {
    Button* b = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& t) { b = &button(s, cv, t, 100, 200); });
    touch(TouchPhase::Began, {150, 250});
    EXPECT_TRUE(b->pressed());
    // Hidden for a whole frame and shown again before the finger lifts. The release then lands on
    // a visible, interactable button and still must call nothing.
    b->gameObject().setActive(false);
    fx.step();
    b->gameObject().setActive(true);
    touch(TouchPhase::Ended, {150, 250});
    EXPECT_TRUE(target->calls.empty()) << "hiding ends the press for good";

    touch(TouchPhase::Began, {150, 250});
    fx.scene().destroy(b->gameObject());
    // The destroyed button is gone once this frame ends, so b must not be used from here on; the
    // check below looks it up by name instead. The finger is still down at that point, and its
    // release has no button left to reach.
    touch(TouchPhase::Moved, {160, 250});  // the button still answers until the end of this frame
    touch(TouchPhase::Ended, {160, 250});
    EXPECT_EQ(fx.scene().find("button"), nullptr);
    EXPECT_TRUE(target->calls.empty());
}

// Where the ring is after each key, on a small board laid out like this (lower left corners):
//   a (0,900)   b (300,900)   [off: disabled] (600,900)
//   c (0,600)   d (300,620)   slider (520,600)
//   e (0,300)                 [under: covered by a blocking panel] (600,300)
struct FocusStep {
    engine::Key key;
    const char* ringed;  // after the key
};

TEST_F(UiTest, KeysWalkTheFocusByTheLayoutAndPressWhatItIsOn) {
    engine::Slider* slider = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& t) {
        const std::pair<const char*, vec2> at[] = {{"a", {0, 900}}, {"b", {300, 900}}, {"c", {0, 600}}, {"d", {300, 620}},
                                                   {"e", {0, 300}}, {"off", {600, 900}}, {"under", {600, 300}}};
        for (const auto& [name, p] : at) {
            // Each button passes its own name as the text argument, so a recorded call tells which
            // one was pressed.
            Button& b = widgetAt<Button>(s.create(name, &cv), p.x, p.y);
            b.onClick.target = t;
            b.onClick.operation = "named";
            b.onClick.argKind = "text";
            b.onClick.textArg = name;
        }
        s.findPath("/canvas/off")->getComponent<Button>()->interactable = false;
        // Covers 550..850 by 250..550, and so the whole of "under" at 600..800 by 300..400, but
        // ends below the slider, which starts at y = 600.
        widgetAt<engine::Panel>(s.create("cover", &cv), 550, 250, {300, 300});
        slider = &widgetAt<engine::Slider>(s.create("slider", &cv), 520, 600);
        slider->onChange.target = t;
        slider->onChange.operation = "volume";
    });
    // Lays the scene out afresh and returns the name of the first widget that shows the ring, or
    // "" when none does, which is also how a hidden ring reads.
    auto ringed = [&]() -> std::string {
        for (const engine::UiElement& e : engine::layoutUi(fx.scene(), fx.rt().screenSize))
            if (e.widget->focusRing()) return e.widget->gameObject().name();
        return "";
    };
    using engine::Key;
    const FocusStep steps[] = {
        {Key::Down, "a"},  // the first key shows the ring on the first widget, and moves nothing
        {Key::Right, "b"},       // the disabled one beyond is no stop
        {Key::Down, "d"},        {Key::Right, "slider"},  // in line, though a little lower
        {Key::Right, "slider"},  {Key::Left, "slider"},   // a slider takes left and right itself
        {Key::Up, "b"},          // nothing in its column but the disabled one: the nearest beside
        {Key::Left, "a"},        {Key::Down, "c"},        {Key::Down, "e"},
        {Key::Right, "d"},       // the covered one is no stop either
    };
    for (const FocusStep& st : steps) {
        // Press and release get a frame each, so the key is never held long enough to repeat and
        // the next step counts as a new press.
        input().keyEvent(st.key, true);
        fx.step();
        input().keyEvent(st.key, false);
        fx.step();
        EXPECT_EQ(ringed(), st.ringed) << "after key " << static_cast<int>(st.key);
    }
    // Right and then Left on the slider: up by 0.1 and back to 0. An ASSERT, because the next
    // lines index the list. No other key of the walk may have changed the value.
    ASSERT_EQ(target->values.size(), 2u);
    EXPECT_NEAR(target->values[0], 0.1f, 1e-5f);
    EXPECT_NEAR(target->values[1], 0.0f, 1e-5f);
    input().keyEvent(Key::Return, true);
    fx.step();
    input().keyEvent(Key::Return, false);
    fx.step();
    EXPECT_EQ(target->calls, std::vector<std::string>{"named d"});

    // Held, a key repeats after a moment; a finger hides the ring and the next key shows it again.
    input().keyEvent(Key::Left, true);
    // The first step goes from d to c. The repeat finds nothing further left, c being at x = 0, so
    // the ring stays there.
    fx.step(21);  // 0.42 s: the first step, then one repeat
    EXPECT_EQ(ringed(), "c");
    input().keyEvent(Key::Left, false);
    // An empty spot below all the widgets, so the finger hides the ring without pressing anything.
    touch(TouchPhase::Began, {700, 50});
    EXPECT_EQ(ringed(), "");
    touch(TouchPhase::Ended, {700, 50});
    // Up would lead from c to a. The ring coming back on c shows that the focus was kept while
    // hidden and that this key is spent on showing it.
    input().keyEvent(Key::Up, true);
    fx.step();
    EXPECT_EQ(ringed(), "c");
}

TEST_F(UiTest, APressThatMovesInItsFirstFrameIsTakenWhereItWentDown) {
    engine::Slider* slider = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& t) {
        button(s, cv, t, 0, 300);
        button(s, cv, t, 200, 300, "hitN");
        slider = &widgetAt<engine::Slider>(s.create("slider", &cv), 0, 600);
        slider->onChange.target = t;
        slider->onChange.operation = "volume";
    });
    // Down on the first button and over onto the second before the frame: the first was pressed.
    input().touchEvent(0, TouchPhase::Began, {100, 350});
    input().touchEvent(0, TouchPhase::Moved, {300, 350});
    fx.step();
    // Lifted over the first button again, so its operation is called. Had the press gone to the
    // second one, where the finger was when the frame ran, this release would have been outside
    // it.
    touch(TouchPhase::Ended, {100, 350});
    EXPECT_EQ(target->calls, std::vector<std::string>{"hit"});
    // Down on the slider and along it: it follows to where the finger is by the end of the frame.
    input().touchEvent(0, TouchPhase::Began, {20, 650});
    input().touchEvent(0, TouchPhase::Moved, {150, 650});
    fx.step();
    // The track is 0..200 wide, so the finger's last place gives 150 / 200 = 0.75. The place where
    // it went down, 20 / 200 = 0.1, only decides that the slider takes the press.
    EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
    touch(TouchPhase::Ended, {150, 650});
}

TEST(InputTest, MouseAsTouchGivesBeganMovedEndedInOrder) {
    engine::Input in;
    std::vector<TouchPhase> phases;
    // Stands in for one frame of the game: events queued since the last call become the touch
    // state here. The ASSERT leaves only the lambda, not the test. A frame without a touch adds
    // nothing, so idle frames do not show in the list.
    auto frame = [&] {
        in.beginFrame();
        ASSERT_LE(in.touchCount(), 1);
        if (in.touchCount() == 1) phases.push_back(in.touch(0).phase);
    };
    in.mouseButtonEvent(0, true, {10, 10});
    frame();
    in.mouseMoved({20, 15});
    frame();
    frame();
    in.mouseButtonEvent(0, false, {30, 15});
    frame();
    frame();
    // A click shorter than a frame still begins in one frame and ends in the next.
    in.mouseButtonEvent(0, true, {5, 5});
    // Both events are waiting when the next frame begins. Began has to be given out alone and
    // Ended held back a frame, or code that looks once per frame would miss the click. The third
    // frame checks that nothing is left over.
    in.mouseButtonEvent(0, false, {5, 5});
    frame();
    frame();
    frame();
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                               TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(UiTest, PointerOnAWorldVolumeGetsPressThenDragEveryHeldFrame) {
    GameObject* world = nullptr;
    engine::Panel* dim = nullptr;
    load([&](Scene& s, GameObject& cv, GameObject& t) {
        GameObject& cam = s.create("camera");
        cam.addComponent<engine::Camera>();
        cam.transform().setLocalPosition({0, 20, 0});
        cam.transform().setLocalEulerAngles({90, 0, 0});  // looking down on the play plane
        t.transform().setLocalPosition({2, 0, 3});
        t.addComponent<engine::Trigger>().radius = 1.0f;
        world = &t;
        // Made now but kept hidden, so the first presses reach the world; it is shown later to
        // cover the whole canvas.
        dim = &widgetAt<engine::Panel>(s.create("dim", &cv), 0, 0, {720, 1280});
        dim->gameObject().setActive(false);
    });
    engine::Camera* cam = engine::Camera::main(fx.scene());
    ASSERT_NE(cam, nullptr);
    // Projecting through the camera gives the pixels to touch, so the test does not rest on the
    // camera's field of view. The second point is more than 10 units from the volume, whose radius
    // is 1.
    const vec2 on = vec2(cam->worldToScreen(world->transform().position()));
    const vec2 off = vec2(cam->worldToScreen({-4, 0, -6}));

    touch(TouchPhase::Began, off);
    touch(TouchPhase::Ended, off);
    EXPECT_EQ(target->downs + target->drags, 0) << "a press beside the volume";

    touch(TouchPhase::Began, on);
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->drags, 0);
    fx.step();                      // held still
    touch(TouchPhase::Moved, off);  // dragged off the volume: still its drag
    fx.step();
    // One drag for each frame after the press: held still, moved off, held there. The frame of the
    // press counts only as a down, and the frame of the release adds no drag.
    EXPECT_EQ(target->drags, 3);
    touch(TouchPhase::Ended, off);
    fx.step();
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(target->drags, 3);

    dim->gameObject().setActive(true);  // a shown blocking panel covers the world
    swipe(on, on);
    EXPECT_EQ(target->downs, 1);
    dim->gameObject().setActive(false);

    touch(TouchPhase::Began, on);
    world->setActive(false);  // a hidden object gets no drags
    fx.step();
    EXPECT_EQ(target->downs, 2);
    EXPECT_EQ(target->drags, 3);
    // The target component goes with its object, so nothing is read from it after this. The held
    // frames and the release only have to run through with the pressed object gone.
    fx.scene().destroy(*world);
    fx.step(2);  // held on across the destruction
    touch(TouchPhase::Ended, on);
}

}  // namespace
