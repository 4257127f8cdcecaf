/*
 * Runs small scenes through the physics step and checks which volumes report entering and leaving
 * each other, how bodies move, what rays meet, and whether the rectangle grid agrees with a test
 * of every pair. The scene tests build objects with the helpers below, step a fixture, and then
 * read positions, the world's overlap count or the journal. The journal is one global that the
 * listeners append to, so comparisons against it check the order of the calls as well as their
 * number, and a test that loads several scenes has to clear it between them. The rectangle tests
 * near the end need no scene: they feed plain rectangles to the grid and compare its answers with
 * a double loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/DynamicGrid.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Trigger.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/support/SceneFixture.h"

using engine::Body;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Trigger;
using testing_support::SceneFixture;

namespace {

// "a+b": a heard b enter; "a-b": a heard b leave.
std::vector<std::string> journal;

// Writes what its object hears into the journal. Which object heard comes first in an entry, so
// one contact between two listening volumes leaves two entries, one from each side.
class Listener : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Listener)
    std::function<void(Listener&, Trigger&)> whenEntered;
    void onTriggerEnter(Trigger& other) override {
        // The entry is written before the hook runs, so whatever the hook hides, destroys or
        // switches off can only affect the entries that come after this one.
        journal.push_back(gameObject().name() + "+" + other.gameObject().name());
        if (whenEntered) whenEntered(*this, other);
    }
    void onTriggerExit(Trigger& other) override { journal.push_back(gameObject().name() + "-" + other.gameObject().name()); }
};

// Runs a test's code in its per-frame step.
class Stepper : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Stepper)
    std::function<void(Stepper&)> each;
    // An empty function means no work, which lets a test add a Stepper merely as a behaviour that
    // hears no contacts.
    void onUpdate() override {
        if (each) each(*this);
    }
};

// Gives an object a volume and one listener, and a body of its own only when asked. Without one
// the volume may still belong to a body further up its parents. The returned reference lets the
// caller change the shape afterwards.
Trigger& addVolume(GameObject& o, float radius, bool body) {
    if (body) o.addComponent<Body>();
    auto& t = o.addComponent<Trigger>();
    t.radius = radius;
    o.addComponent<Listener>();
    return t;
}

// The new object is a root unless a parent is passed. It already carries a Listener, so a test
// that adds another gets every contact of that object in the journal twice.
GameObject& sphere(Scene& s, const std::string& name, glm::vec3 pos, float radius, bool body, GameObject* parent = nullptr) {
    GameObject& o = s.create(name, parent);
    o.transform().setPosition(pos);
    addVolume(o, radius, body);
    return o;
}

// Builds the volume as a sphere first and then turns it into a box. The radius of 0.5 stays on the
// trigger but does not count while the shape is Box; the angles are in degrees.
GameObject& box(Scene& s, const std::string& name, glm::vec3 pos, glm::vec3 size, glm::vec3 euler, bool body) {
    GameObject& o = s.create(name);
    o.transform().setPosition(pos);
    o.transform().setEulerAngles(euler);
    Trigger& t = addVolume(o, 0.5f, body);
    t.shape = Trigger::Shape::Box;
    t.size = size;
    return o;
}

// Holds one fixture for tests that need a single scene. Tests that loop over cases make a fresh
// local fixture per case instead, so no overlap or time setting carries over from one case to the
// next.
struct PhysicsTest : ::testing::Test {
    SceneFixture fx;
    // The journal outlives each test, so entries of an earlier test would otherwise show up in
    // this one's comparisons.
    void SetUp() override { journal.clear(); }
    Scene& build(SceneFixture::Build b) { return fx.load("t", std::move(b)); }
    engine::PhysicsWorld& world() { return fx.scene().physics(); }
};

// The ship's radius of 0.5 and the gate's half width of 0.5 make them touch at x = -1 and part at
// x = 1. At speed 5 the two-second run carries the ship from -3 to 7, well clear of the gate at
// every frame time.
TEST_F(PhysicsTest, BodyPassingThroughAVolumeEntersOnceAndLeavesOnceAtAnyFrameTime) {
    for (float dt : {0.02f, 1.0f / 60.0f, 1.0f / 30.0f, 0.05f, 0.1f}) {
        SceneFixture local;
        journal.clear();
        // The object is made inside the build function but needed after it, so the reference is
        // declared out here and filled in there.
        Ref<GameObject> ship;
        std::vector<float> seenAt;  // ship's x when the gate told of it entering and leaving
        local.load("t", [&](Scene& s) {
            GameObject& gate = box(s, "gate", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, false);
            // The hook runs on entry alone, so a single crossing must leave exactly one position
            // here; a second one would mean the gate was entered twice.
            gate.getComponent<Listener>()->whenEntered = [&](Listener&, Trigger& t) { seenAt.push_back(t.transform().position().x); };
            ship = &sphere(s, "ship", {-3, 0, 0}, 0.5f, true);
            ship->getComponent<Body>()->velocity = {5, 0, 0};
        });
        local.run(2.0f, dt);
        EXPECT_EQ(journal, (std::vector<std::string>{"gate+ship", "ship+gate", "gate-ship", "ship-gate"})) << "dt " << dt;
        // Reported in the frame that first touched: within one frame's travel of contact.
        ASSERT_EQ(seenAt.size(), 1u);
        // The ship may not be reported before it touches, nor later than one frame's travel after.
        // At a frame time of 0.1 that allows x from -1 to -0.5; the 1e-4 only absorbs rounding.
        EXPECT_GE(seenAt[0], -1.0f - 1e-4f);
        EXPECT_LE(seenAt[0], -1.0f + 5.0f * dt + 1e-4f);
    }
}

// The radii add up to 1, so the ship at 0.9 overlaps the rock. One frame at speed 10 puts it at
// 1.1, and both exits have to be in the journal after that same frame.
TEST_F(PhysicsTest, ExitIsReportedInTheFrameTheyCameApart) {
    Ref<GameObject> ship;
    build([&](Scene& s) {
        sphere(s, "rock", {0, 0, 0}, 0.5f, false);
        ship = &sphere(s, "ship", {0.9f, 0, 0}, 0.5f, true);
    });
    // Loading a scene reports no contacts, even for volumes that start out overlapping; the first
    // step does.
    ASSERT_EQ(journal.size(), 0u);
    fx.step();
    ASSERT_EQ(journal, (std::vector<std::string>{"rock+ship", "ship+rock"}));
    ship->getComponent<Body>()->velocity = {10, 0, 0};  // 0.2 per frame: apart after one
    fx.step();
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal.back(), "ship-rock");
}

// An exit means that two volumes moved apart. When one of them stops taking part instead, the pair
// is forgotten without a call, and if the volume comes back while still overlapping it enters
// afresh.
TEST_F(PhysicsTest, HidingDestroyingOrSwitchingOffEndsOverlapsSilently) {
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject&)> drop;
        std::function<void(GameObject&)> restore;  // null: the volume is gone for good
    };
    // Each case pairs a way to take the ship's volume out with the way to bring it back. The ship
    // hangs under a holder so that hiding the parent can be tried as well.
    const Case cases[] = {
        {"hide", [](Scene&, GameObject& o) { o.setActive(false); }, [](GameObject& o) { o.setActive(true); }},
        {"hide parent", [](Scene&, GameObject& o) { o.parent()->setActive(false); }, [](GameObject& o) { o.parent()->setActive(true); }},
        {"switch off", [](Scene&, GameObject& o) { o.getComponent<Trigger>()->setEnabled(false); },
         [](GameObject& o) { o.getComponent<Trigger>()->setEnabled(true); }},
        {"destroy", [](Scene& s, GameObject& o) { s.destroy(o); }, nullptr},
    };
    for (const Case& c : cases) {
        SceneFixture local;
        journal.clear();
        Ref<GameObject> ship;
        local.load("t", [&](Scene& s) {
            sphere(s, "rock", {0, 0, 0}, 0.5f, true);
            GameObject& holder = s.create("holder");
            ship = &sphere(s, "ship", {0.5f, 0, 0}, 0.5f, false, &holder);
        });
        local.step();
        ASSERT_EQ(journal.size(), 2u) << c.name;
        c.drop(local.scene(), *ship);
        // Several steps, so that an exit reported late would be caught too.
        local.step(5);
        EXPECT_EQ(journal.size(), 2u) << c.name << ": no exit after dropping";
        EXPECT_EQ(local.scene().physics().overlapCount(), 0u) << c.name;
        if (!c.restore) {
            // The reference turns false once its object is destroyed, so the ship may not be
            // touched after this point in the destroy case.
            EXPECT_FALSE(ship) << c.name;
            continue;
        }
        c.restore(*ship);
        local.step();
        EXPECT_EQ(journal, (std::vector<std::string>{"rock+ship", "ship+rock", "rock+ship", "ship+rock"})) << c.name;
        // Dropped and back before the next step: still a fresh entry, and never an exit.
        journal.clear();
        // No step runs between dropping and restoring, so the world never sees the volume missing.
        // The pair must still be forgotten at the moment of the drop, or the next step would take
        // it for an old overlap and report nothing.
        c.drop(local.scene(), *ship);
        c.restore(*ship);
        local.step(2);
        EXPECT_EQ(journal, (std::vector<std::string>{"rock+ship", "ship+rock"})) << c.name << " at once";
    }
}

// Contacts are collected before handlers run, so a handler can change an object that still has
// calls to come. A bullet whose destruction was requested still hears both rocks; a hidden or
// switched-off one hears nothing more, while rock b is still told about it.
TEST_F(PhysicsTest, ContactsReachADestroyRequestedSideButNotAHiddenOne) {
    // The bullet touches both rocks at once; the first rock's handler acts on the bullet.
    struct Case {
        const char* name;
        std::function<void(Listener&, Trigger&)> act;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        {"nothing", nullptr, {"a+bullet", "bullet+a", "b+bullet", "bullet+b"}},
        {"destroy", [](Listener& l, Trigger& t) { l.destroy(t.gameObject()); }, {"a+bullet", "bullet+a", "b+bullet", "bullet+b"}},
        {"hide", [](Listener&, Trigger& t) { t.gameObject().setActive(false); }, {"a+bullet", "b+bullet"}},
        {"switch off", [](Listener&, Trigger& t) { t.setEnabled(false); }, {"a+bullet", "b+bullet"}},
    };
    for (const Case& c : cases) {
        SceneFixture local;
        journal.clear();
        local.load("t", [&](Scene& s) {
            // Rock a is created first and is therefore told first, which is what lets its handler
            // act on the bullet before the bullet's own turn and before rock b's contact.
            sphere(s, "a", {0, 0, 0}, 1.0f, false).getComponent<Listener>()->whenEntered = c.act;
            sphere(s, "b", {0.5f, 0, 0}, 1.0f, false);
            sphere(s, "bullet", {0.25f, 0, 0}, 0.2f, true);
        });
        local.step();
        EXPECT_EQ(journal, c.expect) << c.name;
        // The later steps must add nothing: an overlap that goes on is not entered again, and a
        // bullet that was hidden, switched off or destroyed leaves no exit.
        local.step(3);
        EXPECT_EQ(journal, c.expect) << c.name << ": nothing later";
    }
}

// One contact is handed to an object's behaviours in turn, and whether the volume is still on is
// looked at between them. Left on, the rock writes two entries; switched off by its first
// listener, it writes only one.
TEST_F(PhysicsTest, AHandlerThatSwitchesItsOwnVolumeOffSilencesTheBehavioursAfterIt) {
    // Behaviours of the rock, in order: a listener, a stepper (deaf), and a second listener.
    for (const bool switchOff : {false, true}) {
        SceneFixture local;
        journal.clear();
        local.load("t", [&](Scene& s) {
            GameObject& rock = sphere(s, "rock", {0, 0, 0}, 1.0f, false);
            rock.addComponent<Stepper>();
            rock.addComponent<Listener>();
            // The hook goes on the first of the two listeners. On the second it would run after
            // both had already heard the contact, and the two cases would give the same journal.
            if (switchOff) rock.getComponent<Listener>()->whenEntered = [](Listener& l, Trigger&) {
                l.gameObject().getComponent<Trigger>()->setEnabled(false);
            };
            sphere(s, "ship", {0.5f, 0, 0}, 0.5f, true);
        });
        local.step();
        // The ship's own volume is still on: it hears either way.
        const std::vector<std::string> expected = switchOff ? std::vector<std::string>{"rock+ship", "ship+rock"}
                                                            : std::vector<std::string>{"rock+ship", "rock+ship", "ship+rock"};
        EXPECT_EQ(journal, expected) << (switchOff ? "switched off" : "left on");
    }
}

// A pair needs a body on at least one side, two volumes that do not belong to the same body, and
// shapes that touch. Each case breaks or meets one of these.
TEST_F(PhysicsTest, WhichVolumesPair) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> make;
        std::size_t pairs;
    };
    const Case cases[] = {
        {"no body on either side",
         [](Scene& s) {
             sphere(s, "a", {0, 0, 0}, 1, false);
             sphere(s, "b", {0.5f, 0, 0}, 1, false);
         },
         0},
        {"a body on one side",
         [](Scene& s) {
             sphere(s, "a", {0, 0, 0}, 1, true);
             sphere(s, "b", {0.5f, 0, 0}, 1, false);
         },
         1},
        {"two volumes of one object",
         [](Scene& s) {
             GameObject& o = sphere(s, "a", {0, 0, 0}, 1, true);
             // The second volume has radius 2 and lies wholly over the first, so only their
             // sharing an object keeps them from pairing.
             o.addComponent<Trigger>().radius = 2;
         },
         0},
        {"child volume and its body's own volume",
         [](Scene& s) {
             GameObject& ship = sphere(s, "ship", {0, 0, 0}, 1, true);
             // The wing has no body of its own and belongs to the ship's, so it counts as the same
             // body as the volume it overlaps.
             sphere(s, "wing", {0.5f, 0, 0}, 1, false, &ship);
         },
         0},
        {"two bodies, apart", [](Scene& s) {
             sphere(s, "a", {0, 0, 0}, 1, true);
             // The radii add up to 2 and the centres are 2.5 apart, so having bodies is not
             // enough.
             sphere(s, "b", {2.5f, 0, 0}, 1, true);
         },
         0},
    };
    for (const Case& c : cases) {
        SceneFixture local;
        local.load("t", c.make);
        local.step();
        EXPECT_EQ(local.scene().physics().overlapCount(), c.pairs) << c.name;
    }
}

// The wing's own listener is told first, then the one on the object that holds the body, and then
// the other side. The rock hears of the wing, the volume that touched it, and not of the ship
// above it.
TEST_F(PhysicsTest, ABodyOnAParentHearsItsChildVolumesContacts) {
    build([](Scene& s) {
        GameObject& ship = s.create("ship");
        ship.addComponent<Body>();
        ship.addComponent<Listener>();
        sphere(s, "wing", {0, 0, 0}, 0.5f, false, &ship);
        sphere(s, "rock", {0.5f, 0, 0}, 0.5f, false);
    });
    fx.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"wing+rock", "ship+rock", "rock+wing"}));
}

// Which body a volume belongs to is not fixed when it is made. Moving it under a carrier with a
// body, taking it out again, or adding a body to the object itself must show in the very next
// step.
TEST_F(PhysicsTest, AVolumePairsByTheBodyItHasNow) {
    // Only a volume with a body pairs with the body-less rock; the body may come and go.
    Ref<GameObject> volume, carrier;
    build([&](Scene& s) {
        sphere(s, "rock", {0, 0, 0}, 0.5f, false);
        volume = &sphere(s, "v", {0.5f, 0, 0}, 0.5f, false);
        carrier = &s.create("carrier");
        carrier->addComponent<Body>();
    });
    // The changes build on each other and have to run in this order: the first leaves the scene
    // alone as a baseline, and the last adds a body to a volume that is by then a root again.
    const std::pair<std::function<void()>, std::size_t> changes[] = {
        {[] {}, 0},
        {[&] { volume->setParent(carrier.get()); }, 1},
        {[&] { volume->setParent(nullptr); }, 0},
        {[&] { volume->addComponent<Body>(); }, 1},
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i].first();
        fx.step();
        EXPECT_EQ(world().overlapCount(), changes[i].second) << "change " << i;
    }
}

// The listeners are looked up when a contact is told, not when the pair was formed. The rock gets
// a second listener after the entry, and the exit must reach both, hence two identical entries.
TEST_F(PhysicsTest, ABehaviourAddedAfterAContactHearsTheNextOne) {
    Ref<GameObject> rock, ship;
    build([&](Scene& s) {
        rock = &sphere(s, "rock", {0, 0, 0}, 0.5f, false);
        ship = &sphere(s, "ship", {0.9f, 0, 0}, 0.5f, true);
    });
    fx.step();
    ASSERT_EQ(journal, (std::vector<std::string>{"rock+ship", "ship+rock"}));
    rock->addComponent<Listener>();
    ship->getComponent<Body>()->velocity = {10, 0, 0};
    fx.step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "rock-ship"), 2);
}

// A step adds force over mass times the time to the velocity, then takes off the drag, then moves
// the body by the new velocity, and finally clears the force. Behaviours run after physics within
// a frame, so a force given in one frame acts in the next.
TEST_F(PhysicsTest, ForcesActInTheNextStepWithDragThenClear) {
    Ref<Body> body;
    int frame = 0;
    build([&](Scene& s) {
        GameObject& o = s.create("o");
        body = &o.addComponent<Body>();
        body->mass = 2.0f;
        body->drag = 0.5f;
        o.addComponent<Stepper>().each = [&](Stepper&) {
            if (++frame == 1) {
                body->addForce({4, 0, 0});
                body->addTorque({0, 2, 0});
            }
        };
    });
    fx.step();  // the force comes in this frame's step, after physics
    EXPECT_EQ(body->velocity, glm::vec3(0.0f));
    fx.step();
    // With numbers: 4 / 2 * 0.02 = 0.04, and drag leaves 0.04 * 0.99 = 0.0396. The position then
    // moves by 0.0396 * 0.02 = 0.000792, using the velocity already updated.
    const double v1 = (4.0 / 2.0 * 0.02) * (1.0 - 0.5 * 0.02);
    EXPECT_NEAR(body->velocity.x, v1, 1e-6);
    EXPECT_NEAR(body->position().x, v1 * 0.02, 1e-7);
    // The spin loses 0.05 per second and not the 0.5 set as drag above, so linear drag does not
    // act on it: 0.02 * 0.999 = 0.01998.
    EXPECT_NEAR(body->angularVelocity.y, (2.0 / 2.0 * 0.02) * (1.0 - 0.05 * 0.02), 1e-6);
    EXPECT_EQ(body->force(), glm::vec3(0.0f));
    fx.step();  // no force now: drag alone
    const double v2 = v1 * (1.0 - 0.5 * 0.02);
    EXPECT_NEAR(body->velocity.x, v2, 1e-6);
    // Both moves are summed because the body started at the origin: 0.0396 in the first moving
    // step and 0.0396 * 0.99 = 0.039204 in the second, each times 0.02.
    EXPECT_NEAR(body->position().x, (v1 + v2) * 0.02, 1e-7);
    // A velocity and a position set by a behaviour hold from then on.
    body->velocity = {0, 0, 3};
    // The next step goes on from the values set here. Drag brings 3 down to 2.97, so z becomes 1 +
    // 2.97 * 0.02 = 1.0594, and x stays at 1 because the new velocity has no x part.
    body->setPosition({1, 0, 1});
    fx.step();
    EXPECT_NEAR(body->velocity.z, 3.0 * (1.0 - 0.5 * 0.02), 1e-6);
    EXPECT_NEAR(body->position().z, 1.0 + 3.0 * (1.0 - 0.5 * 0.02) * 0.02, 1e-6);
    EXPECT_FLOAT_EQ(body->position().x, 1.0f);
}

// The count is the frame time over 0.02 rounded up, so 1/30 s gives two steps and 0.05 s gives
// three. A frame time of zero or below gives no steps at all.
TEST_F(PhysicsTest, FrameIsSplitIntoEqualSubStepsOfAtMostTheFixedStep) {
    const std::pair<float, int> counts[] = {{0.0f, 0}, {-1.0f, 0}, {0.01f, 1}, {0.02f, 1}, {1.0f / 60.0f, 1},
                                            {1.0f / 30.0f, 2}, {0.04f, 2}, {0.05f, 3}, {0.1f, 5}};
    // Exact multiples matter here: 0.1 must give five steps and not six, although neither 0.1 nor
    // 0.02 has an exact float value.
    for (auto [dt, n] : counts) EXPECT_EQ(engine::PhysicsWorld::subStepCount(dt), n) << dt;

    // Drag per sub-step makes the count visible: 0.05 s must act as three steps of 1/60 s.
    Ref<Body> body;
    build([&](Scene& s) {
        body = &s.create("o").addComponent<Body>();
        body->drag = 2.0f;
        body->velocity = {10, 0, 0};
    });
    fx.step(1, 0.05f);
    // Three steps leave 10 * 0.96667^3, about 9.033, at x of about 0.467. One step of 0.05 s would
    // leave 9.0 at 0.45, far outside the tolerances.
    double v = 10.0, x = 0.0;
    for (int i = 0; i < 3; ++i) {
        v *= 1.0 - 2.0 * (0.05 / 3.0);
        x += v * (0.05 / 3.0);
    }
    EXPECT_NEAR(body->velocity.x, v, 1e-5);
    EXPECT_NEAR(body->position().x, x, 1e-6);
}

// Ten frames at speed 1 would carry the object 0.2 along x if the step moved it. The position is
// compared exactly, since a body left alone must not change even by rounding.
TEST_F(PhysicsTest, WhatTheStepDoesNotMove) {
    struct Case {
        const char* name;
        std::function<void(SceneFixture&, GameObject&)> set;
    };
    const Case cases[] = {
        {"kinematic", [](SceneFixture&, GameObject& o) { o.getComponent<Body>()->kinematic = true; }},
        {"hidden", [](SceneFixture&, GameObject& o) { o.setActive(false); }},
        {"time scale 0", [](SceneFixture& f, GameObject&) { f.rt().time.timeScale = 0.0f; }},
    };
    for (const Case& c : cases) {
        SceneFixture local;
        journal.clear();
        Ref<GameObject> o;
        local.load("t", [&](Scene& s) {
            o = &sphere(s, "o", {0, 0, 0}, 0.5f, true);
            o->getComponent<Body>()->velocity = {1, 0, 0};
            sphere(s, "far", {3, 0, 0}, 0.5f, false);
        });
        c.set(local, *o);
        local.step(10);
        EXPECT_EQ(o->transform().position(), glm::vec3(0.0f)) << c.name;
    }
    // Paused, overlaps are still found: a volume placed by hand is reported.
    SceneFixture paused;
    Ref<GameObject> o;
    paused.load("t", [&](Scene& s) {
        o = &sphere(s, "o", {0, 0, 0}, 0.5f, true);
        sphere(s, "far", {3, 0, 0}, 0.5f, false);
    });
    paused.rt().time.timeScale = 0.0f;
    journal.clear();
    // At 2.5 the volume reaches to 3.0, well into the one centred on 3 with the same radius. With
    // time stopped, only the search for overlaps can bring this into the journal.
    o->transform().setPosition({2.5f, 0, 0});
    o->getComponent<Body>()->addForce({100, 0, 0});
    paused.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"o+far", "far+o"}));
    // A force pushed while paused does not pile up for the moment play resumes.
    paused.rt().time.timeScale = 1.0f;
    // The paused step has to throw the force away. If it were kept, this first running step would
    // give the body a velocity.
    paused.step();
    EXPECT_EQ(o->getComponent<Body>()->velocity, glm::vec3(0.0f));
}

// The step meets bodies by way of their volumes, so a body with two of them could be moved twice,
// or left out when one is unusable. Neither may happen.
TEST_F(PhysicsTest, ABodyWhoseFirstVolumeIsUnusableMovesOnceAndPairsByItsOther) {
    Ref<Body> body;
    build([&](Scene& s) {
        GameObject& o = s.create("o");
        body = &o.addComponent<Body>();
        body->velocity = {1, 0, 0};
        // Met first in the step, and taking no part: the body must still move once, not twice.
        Trigger& broken = o.addComponent<Trigger>();
        broken.shape = Trigger::Shape::Box;
        // An infinite side gives the box no finite bounds, which is what keeps it out of the
        // pairing.
        broken.size = {std::numeric_limits<float>::infinity(), 1, 1};
        o.addComponent<Trigger>().radius = 0.5f;
        o.addComponent<Listener>();
        sphere(s, "far", {2.0f, 0, 0}, 0.5f, false);
    });
    // 25 steps of 0.02 at speed 1 end at x = 0.5. Moved twice per step, the body would be at 1.0
    // and already at the rim of the far volume.
    fx.step(25);
    EXPECT_NEAR(body->position().x, 0.5, 1e-5);
    EXPECT_TRUE(journal.empty());
    // The volumes touch at x = 1.0, which is reached after 50 steps in all. One more step takes
    // the body to 1.02, so that rounding at the rim does not decide the result.
    fx.step(26);
    EXPECT_EQ(journal, (std::vector<std::string>{"o+far", "far+o"}));
}

// A fast volume is tested along its path and not only where a step ends. In the third case the
// bullet goes from -10 to -3.33 to 3.33, while it touches the wall only between -0.1 and 0.1, so
// no end position overlaps it.
TEST_F(PhysicsTest, FastProjectilesDoNotPassThroughThinVolumes) {
    struct Case {
        float speed, dt, thickness, radius, yaw;
    };
    const Case cases[] = {
        {150, 1.0f / 30.0f, 0.5f, 0.2f, 0},
        {150, 0.05f, 0.5f, 0.2f, 0},
        {400, 1.0f / 60.0f, 0.1f, 0.05f, 0},
        {150, 1.0f / 30.0f, 0.5f, 0.2f, 30},
    };
    for (const Case& c : cases) {
        SceneFixture local;
        journal.clear();
        local.load("t", [&](Scene& s) {
            box(s, "wall", {0, 0, 0}, {10, 1, c.thickness}, {0, c.yaw, 0}, false);
            GameObject& bullet = sphere(s, "bullet", {0, 0, -10}, c.radius, true);
            bullet.getComponent<Body>()->velocity = {0, 0, c.speed};
        });
        local.run(0.5f, c.dt);
        // The bullet ends far behind the wall in each case, so both the entry and the exit must be
        // there, once per side and in that order.
        EXPECT_EQ(journal, (std::vector<std::string>{"wall+bullet", "bullet+wall", "wall-bullet", "bullet-wall"}))
            << "speed " << c.speed << " dt " << c.dt << " yaw " << c.yaw;
    }
}

// The bullet starts at 0.55, inside the combined reach of 0.6, and its first step of 0.02 s takes
// it 3 units away. The entry and the exit both come out of that motion.
TEST_F(PhysicsTest, SpawnedInsideAndGoneWithinOneStepStillCounts) {
    // Point blank: a bullet made at the rim of a rock has left it long before the end of its
    // first step.
    build([&](Scene& s) { sphere(s, "rock", {0, 0, 0}, 0.5f, false); });
    GameObject& bullet = fx.scene().create("bullet");
    bullet.transform().setPosition({0, 0, 0.55f});
    bullet.addComponent<Body>().velocity = {0, 0, 150};
    // No Listener is added here, so only the rock's side of the contact appears in the journal.
    bullet.addComponent<Trigger>().radius = 0.1f;
    fx.step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"rock+bullet", "rock-bullet"}));
}

// The three volumes stand in a row on the x axis, so hiding or switching off the front one must
// uncover the next.
TEST_F(PhysicsTest, RaycastFindsTheNearestShownSwitchedOnVolume) {
    Ref<GameObject> near, mid;
    build([&](Scene& s) {
        near = &sphere(s, "near", {5, 0, 0}, 1, false);
        mid = &box(s, "mid", {10, 0, 0}, {1, 1, 1}, {0, 0, 0}, false);
        sphere(s, "far", {15, 0, 0}, 1, false);
    });
    // Gives the name of the volume hit and the distance in tenths, rounded, so that one string
    // compares both. The direction has length 2 on purpose: distances must still come out in world
    // units, with the near sphere at 5 - 1 = 4 and not at 2.
    auto hit = [&](glm::vec3 from, float maxDistance = 1e9f) {
        auto h = world().raycast(from, {2, 0, 0}, maxDistance);
        return h ? h->trigger->gameObject().name() + "@" + std::to_string(static_cast<int>(std::lround(h->distance * 10))) : "none";
    };
    EXPECT_EQ(hit({0, 0, 0}), "near@40");
    EXPECT_EQ(hit({5, 0, 0}), "near@0");  // from inside
    // The near sphere starts at a distance of 4, so a limit of 3.9 ends the ray just before it,
    // and nothing farther may be given in its place.
    EXPECT_EQ(hit({0, 0, 0}, 3.9f), "none");
    near->setActive(false);
    EXPECT_EQ(hit({0, 0, 0}), "mid@95");
    mid->getComponent<Trigger>()->setEnabled(false);
    EXPECT_EQ(hit({0, 0, 0}), "far@140");
    EXPECT_EQ(hit({0, 0, 2}), "none");
    EXPECT_EQ(hit({16.5f, 0, 0}), "none");  // behind the ray
    // A direction of zero length points nowhere, and the answer must be no hit, even with volumes
    // around.
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 0}));

    ASSERT_EQ(world().overlapPoint({15.5f, 0, 0}).size(), 1u);
    EXPECT_EQ(world().overlapPoint({10, 0, 0}).size(), 0u);  // switched off
}

// Takes pointer input; counts the presses the router hands it.
class Grabbed : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Grabbed)
    int presses = 0;
    void onPointerDown() override { ++presses; }
    // This answer is what makes an object a receiver of the pointer. A volume with no such
    // behaviour on it, or on the object it belongs to, is passed by the pointer ray.
    bool takesPointerInput() const override { return true; }
};

// The pointer ray skips volumes that lead to no receiver and goes on to what lies behind them,
// while the plain ray stops at the first volume of whatever kind. The same point beside the hull
// is tried with both.
TEST_F(PhysicsTest, PointerRayPassesVolumesThatTakeNoPointerInput) {
    Ref<GameObject> ship, grip, wing;
    build([&](Scene& s) {
        // A wide bound around the play plane, as an arena has: nothing on it takes the pointer.
        box(s, "bound", {0, 0, 0}, {40, 1, 40}, {0, 0, 0}, false);
        ship = &sphere(s, "ship", {4, 0, 0}, 0.5f, true);
        ship->addComponent<Grabbed>();
        grip = &sphere(s, "grip", {4, 0, 0}, 1.5f, false, ship.get());
        wing = &sphere(s, "wing", {-6, 0, 0}, 0.5f, false);  // no body above it, no pointer input
    });
    // Looks straight down from 30 above the point and gives the receiver and then the volume that
    // was hit, because the two can be different objects.
    auto picked = [&](glm::vec3 at) {
        auto h = world().pointerRaycast(at + glm::vec3(0, 30, 0), {0, -1, 0});
        return h ? h->trigger->pointerReceiver()->name() + "<" + h->trigger->gameObject().name() : std::string("none");
    };
    // The grip has a radius of 1.5 against the hull's 0.5 and is met first from above, yet the
    // press belongs to the ship, its parent.
    EXPECT_EQ(picked({4, 0, 0}), "ship<grip");
    // The grip reaches to x = 5.5, and at 5.45 its surface is only about 0.38 high, below the
    // bound's top at 0.5. The ray has to go through the bound to find it.
    EXPECT_EQ(picked({5.45f, 0, 0}), "ship<grip");  // beside the hull, under the bound's top
    EXPECT_EQ(picked({-6, 0, 0}), "none");
    EXPECT_EQ(picked({10, 0, 10}), "none");
    // The plain ray meets the bound first, as any other ray cast still does.
    auto plain = world().raycast({5.45f, 30, 0}, {0, -1, 0});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->trigger->gameObject().name(), "bound");
    EXPECT_EQ(grip->getComponent<Trigger>()->pointerReceiver(), ship.get());
    EXPECT_EQ(fx.scene().find("bound")->getComponent<Trigger>()->pointerReceiver(), nullptr);
}

// Switching contacts off takes a volume out of the pairing but leaves it in the world for rays.
// Switching them off during an overlap forgets the pair without an exit.
TEST_F(PhysicsTest, VolumeWithoutContactsPairsWithNothingYetRaysMeetIt) {
    Ref<GameObject> grip;
    build([&](Scene& s) {
        sphere(s, "rock", {0, 0, 0}, 0.5f, true);
        grip = &sphere(s, "grip", {0.5f, 0, 0}, 1.0f, true);
        grip->getComponent<Trigger>()->setContacts(false);
    });
    fx.step(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world().overlapCount(), 0u);
    // The ray runs at x = 1.2, which is 0.7 from the grip's centre and inside its radius of 1, but
    // well outside the rock's 0.5. Only the grip can be the answer.
    auto h = world().raycast({1.2f, 0, 10}, {0, 0, -1});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->trigger->gameObject().name(), "grip");
    grip->getComponent<Trigger>()->setContacts(true);
    fx.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"rock+grip", "grip+rock"}));
    grip->getComponent<Trigger>()->setContacts(false);
    fx.step();
    EXPECT_EQ(journal.size(), 2u);  // dropped silently, as a switched-off volume
    EXPECT_EQ(world().overlapCount(), 0u);
}

// Takes the whole way of a touch: from a screen point through the camera to a world ray, past the
// bound, onto the grip, and up to the behaviour on the ship.
TEST_F(PhysicsTest, ATouchReachesTheObjectUnderItThroughAWideBound) {
    Ref<Grabbed> target;
    build([&](Scene& s) {
        GameObject& cam = s.create("camera");
        cam.addComponent<engine::Camera>();
        cam.transform().setPosition({0, 20, 0});
        // Turned 90 degrees about x, the camera looks straight down on the play plane from a
        // height of 20.
        cam.transform().setEulerAngles({90, 0, 0});
        box(s, "bound", {0, 0, 0}, {40, 1, 40}, {0, 0, 0}, false);
        GameObject& ship = sphere(s, "ship", {2, 0, 3}, 0.5f, true);
        target = &ship.addComponent<Grabbed>();
        sphere(s, "grip", {2, 0, 3}, 1.2f, false, &ship).getComponent<Trigger>()->setContacts(false);
    });
    engine::Camera& cam = *engine::Camera::main(fx.scene());
    const glm::vec3 s = cam.worldToScreen({3.15f, 0, 3});  // off the hull, on its grip below the bound's top
    // The touch is fed in before the step because the step is what hands it on. The screen point
    // comes from the camera itself, so the test does not depend on the size of the view.
    fx.rt().input().touchEvent(0, engine::TouchPhase::Began, {s.x, s.y});
    fx.step();
    EXPECT_EQ(target->presses, 1);
}

TEST_F(PhysicsTest, ShapeOverlapCases) {
    struct Side {
        bool box;
        glm::vec3 pos;
        glm::vec3 euler;
        glm::vec3 size;  // a sphere's radius is size.x
        glm::vec3 scale{1.0f};
    };
    struct Case {
        const char* name;
        Side a, b;
        bool overlap;
    };
    const glm::vec3 unit{1.0f}, none{0.0f};
    const Case cases[] = {
        {"spheres touching", {false, none, none, {0.5f, 0, 0}}, {false, {0.99f, 0, 0}, none, {0.5f, 0, 0}}, true},
        {"spheres apart", {false, none, none, {0.5f, 0, 0}}, {false, {1.01f, 0, 0}, none, {0.5f, 0, 0}}, false},
        {"scaled sphere", {false, none, none, {0.5f, 0, 0}, {2, 2, 2}}, {false, {1.4f, 0, 0}, none, {0.5f, 0, 0}}, true},
        {"sphere on a box face", {true, none, none, unit}, {false, {0.99f, 0, 0}, none, {0.5f, 0, 0}}, true},
        {"sphere off a box corner", {true, none, none, unit}, {false, {0.8f, 0, 0.8f}, none, {0.4f, 0, 0}}, false},
        {"sphere on a box corner", {true, none, none, unit}, {false, {0.8f, 0, 0.8f}, none, {0.45f, 0, 0}}, true},
        {"sphere on a turned box corner", {true, none, {0, 45, 0}, unit}, {false, {0.9f, 0, 0}, none, {0.25f, 0, 0}}, true},
        {"sphere off a turned box corner", {true, none, {0, 45, 0}, unit}, {false, {1.0f, 0, 0}, none, {0.25f, 0, 0}}, false},
        {"boxes overlapping", {true, none, none, unit}, {true, {0.99f, 0, 0.5f}, none, unit}, true},
        {"boxes apart", {true, none, none, unit}, {true, {1.01f, 0, 0}, none, unit}, false},
        {"turned box corner in", {true, none, none, unit}, {true, {1.15f, 0, 0}, {0, 45, 0}, unit}, true},
        {"turned box corner out", {true, none, none, unit}, {true, {1.25f, 0, 0}, {0, 45, 0}, unit}, false},
        // Bounds and face axes both overlap here; only an axis across two edges separates.
        {"tilted box, edges crossing", {true, none, none, unit}, {true, {0.95f, 0.95f, 0}, {0, 45, 45}, unit}, true},
        {"tilted box, edges apart", {true, none, none, unit}, {true, {1.1f, 1.1f, 0}, {0, 45, 45}, unit}, false},
        {"long wall far end", {true, none, none, {1, 1, 80}}, {false, {0.9f, 0, 39}, none, {0.5f, 0, 0}}, true},
        {"past the long wall", {true, none, none, {1, 1, 80}}, {false, {0, 0, 40.6f}, none, {0.5f, 0, 0}}, false},
    };
    Ref<GameObject> a, b;
    build([&](Scene& s) {
        a = &sphere(s, "a", none, 1, true);
        b = &sphere(s, "b", none, 1, true);
    });
    // Sets every value that a case can change, since the same two objects serve all the cases and
    // would otherwise keep the turn or scale of the one before.
    auto place = [](GameObject& o, const Side& side) {
        Trigger& t = *o.getComponent<Trigger>();
        t.shape = side.box ? Trigger::Shape::Box : Trigger::Shape::Sphere;
        t.size = side.size;
        t.radius = side.size.x;
        o.transform().setPosition(side.pos);
        o.transform().setEulerAngles(side.euler);
        o.transform().setLocalScale(side.scale);
    };
    for (const Case& c : cases) {
        place(*a, c.a);
        place(*b, c.b);
        // A frame of zero length has no sub-steps, so nothing moves, but the overlaps are still
        // worked out for the places just set.
        fx.step(1, 0.0f);
        EXPECT_EQ(world().overlapCount(), c.overlap ? 1u : 0u) << c.name;
        // The answer must not depend on which object was made first or on which side of the test
        // holds the box.
        place(*a, c.b);  // and the other way round
        place(*b, c.a);
        fx.step(1, 0.0f);
        EXPECT_EQ(world().overlapCount(), c.overlap ? 1u : 0u) << c.name << " (swapped)";
    }
}

// The count found through the grid is compared with a double loop that uses the same shape test,
// so a difference points to the search for candidates and not to the shapes.
TEST_F(PhysicsTest, GridFindsExactlyThePairsOfATestOfEveryPair) {
    std::vector<Ref<GameObject>> objects;
    build([&](Scene& s) {
        auto& r = s.runtime().random;
        for (int i = 0; i < 400; ++i) {
            const bool isBox = i % 3 == 0;
            // Everything is made as a box and two thirds are turned into spheres below. Every
            // second object has a body, so all mixtures of shape and body meet.
            GameObject& o = box(s, "o" + std::to_string(i), {r.range(-20.0f, 20.0f), 0, r.range(-40.0f, 40.0f)},
                                {r.range(0.2f, 3.0f), 1, r.range(0.2f, 3.0f)}, {0, r.range(0.0f, 360.0f), 0}, i % 2 == 0);
            Trigger& t = *o.getComponent<Trigger>();
            if (!isBox) t.shape = Trigger::Shape::Sphere;
            t.radius = r.range(0.1f, 1.5f);
            objects.push_back(&o);
        }
        // Arena walls and a sensor over everything: far wider than the grid's cells.
        box(s, "west", {-20, 0, 0}, {1, 1, 80}, {0, 0, 0}, false);
        box(s, "east", {20, 0, 0}, {1, 1, 80}, {0, 0, 0}, true);
        box(s, "north", {0, 0, 40}, {40, 1, 1}, {0, 0, 0}, true);
        box(s, "all", {0, 0, 0}, {45, 1, 85}, {0, 0, 0}, true);
        box(s, "skew", {0, 0, 0}, {60, 1, 1}, {0, 30, 0}, false);
    });
    // Counts by the same rules as the world: both volumes take part, at least one has a body, and
    // the shapes overlap. No volume here has a parent, so two volumes of one body need no check.
    auto bruteForce = [&] {
        std::vector<const Trigger*> ts;
        for (auto& o : fx.scene().objects())
            if (auto* t = o->getComponent<Trigger>(); t && t->participating()) ts.push_back(t);
        std::size_t n = 0;
        for (std::size_t i = 0; i < ts.size(); ++i)
            for (std::size_t j = i + 1; j < ts.size(); ++j)
                if ((ts[i]->body() || ts[j]->body()) && engine::collide::overlaps(engine::collide::volumeOf(*ts[i]), engine::collide::volumeOf(*ts[j]))) ++n;
        return n;
    };
    for (int round = 0; round < 3; ++round) {
        fx.step(1, 0.0f);
        EXPECT_EQ(world().overlapCount(), bruteForce()) << "round " << round;
        auto& r = fx.rt().random;
        // Moving everything at once before the next round means that pairs kept from the last one
        // are mostly stale and must be dropped, not just added to.
        for (auto& o : objects) o->transform().setPosition({r.range(-20.0f, 20.0f), 0, r.range(-40.0f, 40.0f)});
    }
}

// A crowd drifting for a while, every volume listening.
struct Crowd {
    // Each crowd owns its scene and random numbers, so two of them share nothing but the journal.
    SceneFixture fx;
    std::vector<Ref<GameObject>> members;

    // The journal is cleared here, so making a second crowd wipes the entries of the first. A test
    // that needs both has to copy them in between.
    explicit Crowd(std::uint64_t seed) {
        journal.clear();
        // The seed must be set before the load, because the build function already draws the
        // places and velocities from it.
        fx.rt().random.reseed(seed);
        fx.load("t", [&](Scene& s) {
            auto& r = s.runtime().random;
            for (int i = 0; i < 150; ++i) {
                GameObject& o = sphere(s, "r" + std::to_string(i), {r.range(-10.0f, 10.0f), 0, r.range(-10.0f, 10.0f)}, 0.5f, i % 2 == 0);
                if (Body* b = o.getComponent<Body>()) b->velocity = {r.range(-4.0f, 4.0f), 0, r.range(-4.0f, 4.0f)};
                members.push_back(&o);
            }
        });
        // The frame times repeat in a fixed cycle, some of them split into several sub-steps. The
        // 80 frames add up to 2.4 seconds of play.
        const float dts[] = {0.02f, 1.0f / 60.0f, 0.05f, 1.0f / 30.0f};
        for (int i = 0; i < 80; ++i) fx.step(1, dts[i % 4]);
    }
    // Two runs can be compared by these strings to six decimals, with the members in the order
    // they were made.
    std::vector<std::string> positions() const {
        std::vector<std::string> out;
        for (auto& o : members) {
            const glm::vec3 p = o->transform().position();
            out.push_back(std::to_string(p.x) + "," + std::to_string(p.z));
        }
        return out;
    }
};

// Replays the journal as a set of open contacts. An entry must open something new, an exit must
// close something open, and what is left at the end must be the volumes that overlap now.
TEST_F(PhysicsTest, InACrowdEveryContactAlternatesAndTheOpenOnesAreTheOverlaps) {
    Crowd crowd(3);
    std::set<std::string> open;
    for (const std::string& e : journal) {
        // The members' names are a letter and a number, so the first plus or minus in an entry is
        // always the sign between the two names.
        const auto cut = e.find_first_of("+-");
        const std::string key = e.substr(0, cut) + "|" + e.substr(cut + 1);
        if (e[cut] == '+') {
            EXPECT_TRUE(open.insert(key).second) << "entered twice: " << e;
        } else {
            EXPECT_EQ(open.erase(key), 1u) << "left without entering: " << e;
        }
    }
    // Guards the checks above: with an empty journal they would all pass without having tested
    // anything.
    ASSERT_GT(journal.size(), 100u);
    std::set<std::string> touching;
    // Goes through both orders of each pair on purpose, since each side writes its own entry and
    // the open set therefore holds a contact twice, once from either side.
    for (auto& a : crowd.members)
        for (auto& b : crowd.members)
            if (a != b && (a->getComponent<Body>() || b->getComponent<Body>()) &&
                engine::collide::overlaps(engine::collide::volumeOf(*a->getComponent<Trigger>()), engine::collide::volumeOf(*b->getComponent<Trigger>())))
                touching.insert(a->name() + "|" + b->name());
    EXPECT_EQ(open, touching);
}

// Pairs are kept between steps; whatever comes and goes, the kept set must be the true one.
TEST_F(PhysicsTest, KeptPairsStayTheOverlapsThroughHidingJumpsAndNewcomers) {
    std::vector<Ref<GameObject>> crowd;
    build([&](Scene& s) {
        auto& r = s.runtime().random;
        for (int i = 0; i < 200; ++i) {
            GameObject& o = sphere(s, "c" + std::to_string(i), {r.range(-12.0f, 12.0f), 0, r.range(-12.0f, 12.0f)},
                                   r.range(0.2f, 1.2f), i % 3 != 0);
            if (Body* b = o.getComponent<Body>()) b->velocity = {r.range(-2.0f, 2.0f), 0, r.range(-2.0f, 2.0f)};
            crowd.push_back(&o);
        }
        box(s, "wall", {12, 0, 0}, {1, 1, 30}, {0, 0, 0}, false);
    });
    using Pairs = std::set<std::pair<const Trigger*, const Trigger*>>;
    // Gives the pairs themselves, not their number, so that two moments can be joined. The smaller
    // pointer goes first, which makes a pair the same whichever way it was found.
    auto bruteForce = [&] {
        std::vector<const Trigger*> ts;
        for (auto& o : fx.scene().objects())
            if (auto* t = o->getComponent<Trigger>(); t && t->participating()) ts.push_back(t);
        Pairs out;
        for (std::size_t i = 0; i < ts.size(); ++i)
            for (std::size_t j = i + 1; j < ts.size(); ++j)
                if ((ts[i]->body() || ts[j]->body()) && engine::collide::overlaps(engine::collide::volumeOf(*ts[i]), engine::collide::volumeOf(*ts[j])))
                    out.emplace(std::min(ts[i], ts[j]), std::max(ts[i], ts[j]));
        return out;
    };
    auto& r = fx.rt().random;
    for (int frame = 0; frame < 120; ++frame) {
        // A volume placed by hand is also tested where it was put: a pair touching only at the
        // start of the step may count. Slow enough that nothing touches only in between.
        Pairs either = bruteForce();
        fx.step(1, 1.0f / 60.0f);
        const Pairs atEnd = bruteForce();
        either.insert(atEnd.begin(), atEnd.end());
        // The count has to lie between the overlaps at the end of the step and those at its start
        // or end together. A pair that was lost breaks the lower bound, and a stale one breaks the
        // upper.
        ASSERT_GE(world().overlapCount(), atEnd.size()) << "frame " << frame;
        ASSERT_LE(world().overlapCount(), either.size()) << "frame " << frame;
        // Each frame makes six changes, one of each kind, so the kept pairs never get to settle.
        for (int k = 0; k < 6; ++k) {
            GameObject& o = *crowd[static_cast<std::size_t>(r.range(0, static_cast<int>(crowd.size())))];
            switch (k % 6) {
                case 0: o.setActive(!o.activeSelf()); break;
                case 1: o.transform().setPosition({r.range(-12.0f, 12.0f), 0, r.range(-12.0f, 12.0f)}); break;
                case 2: o.getComponent<Trigger>()->setEnabled(!o.getComponent<Trigger>()->enabled()); break;
                // Forgets the pairs of a volume that has not moved. The next step must find them
                // again by itself, or the count falls below the lower bound.
                case 3: fx.scene().physics().dropOverlaps(*o.getComponent<Trigger>()); break;
                case 4: o.getComponent<Trigger>()->radius = r.range(0.2f, 3.0f); break;
                // The variable o refers to the object and not to a place in the vector, so it
                // stays valid when the vector grows here.
                default: crowd.push_back(&sphere(fx.scene(), "n" + std::to_string(frame), o.transform().position(), 0.8f, true));
            }
        }
    }
}

// Nothing in the step may depend on addresses or on the clock. Both the order of the contacts and
// the final places must repeat.
TEST_F(PhysicsTest, SameFrameTimesAndSeedGiveTheSameRun) {
    Crowd first(7);
    // A copy and not a reference, because making the second crowd clears the journal.
    const auto firstJournal = journal;
    Crowd second(7);
    EXPECT_EQ(journal, firstJournal);
    EXPECT_EQ(second.positions(), first.positions());
}

}  // namespace

// The copy covers x from 58 to 62 and z from -10 to 10. The ship comes down at x = 61.5, touches
// at z = 10.5 and leaves at -10.5, which takes 2.25 of the 3 seconds. The gate left at the origin
// must hear nothing.
TEST_F(PhysicsTest, ACopyOfALiveBoxMadeFarAwayPairsLikeItsOriginal) {
    Ref<GameObject> gate;
    build([&](Scene& s) { gate = &box(s, "gate", {0, 0, 0}, {4, 1, 20}, {0, 0, 0}, false); });
    fx.step();
    GameObject* copy = fx.scene().instantiate(*gate, {60, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    // The journal goes by name, so the copy needs one that tells it from the original.
    copy->setName("copy");
    // Off the box's centre line: only the box, not a sphere in its place, reaches it.
    GameObject& ship = fx.scene().create("ship");
    ship.transform().setPosition({61.5f, 0, 12});
    addVolume(ship, 0.5f, true);
    ship.getComponent<Body>()->velocity = {0, 0, -10};
    fx.run(3.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"copy+ship", "ship+copy", "copy-ship", "ship-copy"}));
}

namespace {

using IndexPair = std::pair<std::uint32_t, std::uint32_t>;
using engine::collide::Rect;

// A named list of rectangles; the position in the list is the number under which the grid knows
// each one.
struct RectScene {
    const char* name;
    std::vector<Rect> rects;
};

// A half size of zero gives a point, which is a valid rectangle and can still touch others.
Rect square(float x, float z, float half) { return {x - half, z - half, x + half, z + half}; }

// Crowds that push the grid through its cases: one size, many sizes with a few oversized,
// shared edges and copies, far-flung clusters that cap its cells, points, and volumes that
// take no part scattered among the rest.
std::vector<RectScene> rectScenes() {
    // A fixed seed, so that a failing rectangle comes up again in the next run. No expected counts
    // are written down, as the answers come from the double loop for whatever numbers are drawn.
    std::mt19937 gen(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); };
    std::vector<RectScene> out;
    {
        RectScene s{"one size, arena walls and a volume over all", {}};
        for (int i = 0; i < 1000; ++i) s.rects.push_back(square(uniform(-20, 20), uniform(-40, 40), 0.5f));
        s.rects.push_back({-21, -40, -20, 40});
        s.rects.push_back({20, -40, 21, 40});
        s.rects.push_back({-20, 39, 20, 40});
        s.rects.push_back({-30, -50, 30, 50});
        out.push_back(std::move(s));
    }
    {
        RectScene s{"mixed sizes, thin lines across, a few oversized", {}};
        for (int i = 0; i < 600; ++i) {
            const float half = i % 4 == 0 ? 0.15f : uniform(0.3f, 1.6f);
            s.rects.push_back(square(uniform(-22, 22), uniform(-36, 36), half));
        }
        for (int i = 0; i < 40; ++i) {  // taller than most: the second grid
            const float x = uniform(-22, 22), z = uniform(-36, 36);
            // From each corner point one tall and one wide rectangle start, so the two always
            // touch and both directions get their share of long shapes.
            s.rects.push_back({x, z, x + uniform(0.1f, 1.0f), z + uniform(3.0f, 12.0f)});
            s.rects.push_back({x, z, x + uniform(3.0f, 12.0f), z + uniform(0.1f, 1.0f)});
        }
        s.rects.push_back({-24, -50, 24, 50});
        s.rects.push_back({-24, -50, -23.6f, 50});
        s.rects.push_back({-24, 10, 24, 10.4f});
        s.rects.push_back({-100, -3, 100, -2});
        out.push_back(std::move(s));
    }
    {
        RectScene s{"a dense crowd of one size with some a little taller than a row", {}};
        for (int i = 0; i < 900; ++i) s.rects.push_back(square(uniform(0, 10), uniform(0, 10), 0.5f));
        for (int i = 0; i < 60; ++i) {
            const float x = uniform(0, 10), z = uniform(0, 10);
            // The squares are all 1 high and these are 1.1 to 1.5, just over that, while being
            // only 0.2 wide.
            s.rects.push_back({x, z, x + 0.2f, z + uniform(1.1f, 1.5f)});
        }
        out.push_back(std::move(s));
    }
    {
        RectScene s{"shared edges and corners, copies, equal left edges", {}};
        for (int x = 0; x < 12; ++x)
            for (int z = 0; z < 12; ++z) s.rects.push_back({float(x), float(z), float(x + 1), float(z + 1)});
        for (int i = 0; i < 30; ++i) s.rects.push_back({3, 3, 4, 4});
        // Strips of 0.3 laid every 0.4 leave gaps of 0.1, so they share a left edge without
        // touching one another.
        for (int i = 0; i < 30; ++i) s.rects.push_back({5, float(i) * 0.4f, 5.5f, float(i) * 0.4f + 0.3f});
        out.push_back(std::move(s));
    }
    {
        RectScene s{"far-flung clusters and absurd corners", {}};
        for (float c : {-1e6f, 0.0f, 3e5f, 1e7f})
            for (int i = 0; i < 150; ++i) s.rects.push_back(square(c + uniform(-5, 5), -c + uniform(-5, 5), uniform(0.2f, 0.8f)));
        s.rects.push_back({3e38f, 3e38f, 3e38f, 3e38f});
        // All four corners are finite, so it takes part and touches every other valid rectangle,
        // but its width is too large for a float and overflows to infinity.
        s.rects.push_back({-3e38f, -3e38f, 3e38f, 3e38f});
        s.rects.push_back({-3e38f, 0, -3e38f, 0});
        out.push_back(std::move(s));
    }
    {
        RectScene s{"points, some on one spot", {}};
        for (int i = 0; i < 200; ++i) s.rects.push_back(square(uniform(-3, 3), uniform(-3, 3), 0));
        for (int i = 0; i < 20; ++i) s.rects.push_back(square(1, 1, 0));
        out.push_back(std::move(s));
    }
    {
        RectScene s{"none taking part but one", {}};
        const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
        // One with a corner that is no number, one that is infinite, one inside out, and a plain
        // one. Only the last may be found, and it touches just itself.
        s.rects = {{nan, 0, 1, 1}, {0, 0, inf, 1}, {2, 2, 1, 1}, {0, 0, 1, 1}};
        out.push_back(std::move(s));
    }
    out.push_back({"empty", {}});
    // Volumes that take no part in among a crowd.
    RectScene mixed{"a crowd with volumes that take no part", out[1].rects};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every seventh rectangle of the second crowd is spoiled, odd positions with a value that is
    // no number and even ones by turning them inside out. The crowd is taken by its index, so it
    // has to stay second in the list.
    for (std::size_t i = 0; i < mixed.rects.size(); i += 7) mixed.rects[i] = i % 2 ? Rect{nan, 0, 1, 1} : Rect{1, 1, 0, 0};
    out.push_back(std::move(mixed));
    return out;
}

// A rectangle counts only if its corners are all finite and not inside out. Equal corners are
// allowed, which keeps lines and points in.
bool takesPart(const Rect& r) {
    return std::isfinite(r.minX) && std::isfinite(r.minZ) && std::isfinite(r.maxX) && std::isfinite(r.maxZ) &&
           r.minX <= r.maxX && r.minZ <= r.maxZ;
}

// The plain double loop the grid is measured against. Touching edges count as a hit, and each pair
// appears once with the smaller number first.
std::vector<IndexPair> everyPair(const std::vector<Rect>& rects) {
    std::vector<IndexPair> out;
    for (std::uint32_t i = 0; i < rects.size(); ++i)
        for (std::uint32_t j = i + 1; j < rects.size(); ++j) {
            const Rect &a = rects[i], &b = rects[j];
            if (takesPart(a) && takesPart(b) && a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ && b.minZ <= a.maxZ)
                out.emplace_back(i, j);
        }
    return out;
}

}  // namespace

TEST(BroadphaseTest, TheGridFindsEachRectangleTouchingAQueryOnceInEveryKindOfCrowd) {
    // One grid for every crowd, cleared between them, so that what a larger one left behind
    // is tried too.
    engine::collide::DynamicGrid grid;
    for (const RectScene& s : rectScenes()) {
        grid.clear();
        // Rectangles that take no part are set as well; the grid itself has to keep them out of
        // its answers.
        for (std::uint32_t i = 0; i < s.rects.size(); ++i) grid.set(i, s.rects[i]);
        const std::vector<IndexPair> pairs = everyPair(s.rects);
        std::vector<std::vector<std::uint32_t>> expected(s.rects.size());
        // A rectangle is in the grid when it asks, so it finds itself too. One that takes no part
        // finds nothing, not even itself.
        for (std::uint32_t i = 0; i < s.rects.size(); ++i)
            if (takesPart(s.rects[i])) expected[i].push_back(i);
        for (const auto& [a, b] : pairs) {
            // The pair list names each pair once, while a query is made from either side, so both
            // get the other.
            expected[a].push_back(b);
            expected[b].push_back(a);
        }
        // The oversized and the inside-out ones ask too.
        for (std::uint32_t i = 0; i < s.rects.size(); ++i) {
            std::vector<std::uint32_t> found;
            grid.query(s.rects[i], found);
            // The order in which a query finds things is left open, so both lists are sorted
            // first. Sorting keeps duplicates, so a rectangle found twice, say through two cells,
            // still fails the comparison.
            std::sort(found.begin(), found.end());
            std::sort(expected[i].begin(), expected[i].end());
            ASSERT_EQ(found, expected[i]) << s.name << ", rectangle " << i;
        }
    }
}
