/*
 * Drives the engine through small scenes built in lambdas and checks the order and the moment at
 * which it calls game code. Behaviours defined here append a line to a shared journal from their
 * handlers and sequences. A test loads a scene through a SceneFixture, advances it by whole frames
 * of 0.02 s with step(), then compares journal lines, references or scheduler counts with what
 * those frames should have produced. Because the journal outlives a single test, it has to be
 * cleared before a stretch of frames is judged. Other tests cover copying of reflected fields,
 * random ranges, transforms and the timing of scene loads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Camera.h"
#include "tests/support/SceneFixture.h"

using engine::Behaviour;
using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Sequence;
using testing_support::SceneFixture;

namespace {

// Global, so lines from one test would still be there in the next. CoreTest clears it in SetUp; a
// test outside that fixture which reads it has to clear it itself.
std::vector<std::string> journal;

// Writes what the frame calls into the journal.
class Recorder : public Behaviour {
public:
    ENGINE_COMPONENT(Recorder)
    std::string id = "r";
    // Read once, in onCreate, so a builder has to set it before the load finishes. Setting it
    // later starts nothing.
    bool useSequence = false;
    int ticks = 0;
    // A Ref, not a raw pointer: it turns false once its object is gone, which the destroy tests
    // rely on.
    Ref<GameObject> link;
    engine::Template spawnable;

    // The copying tests read id, link and spawnable back from instantiated objects, so those must
    // stay listed here. The counter ticks is not listed: it counts what this one component's own
    // sequence has done.
    void reflect(engine::Fields& f) override {
        f("id", id);
        f("useSequence", useSequence);
        f("link", link);
        f("spawnable", spawnable);
    }
    void onCreate() override {
        journal.push_back(id + ".create");
        // Started after the create line is written, so the journal shows creation before anything
        // the sequence does.
        if (useSequence) start(loop());
    }
    void onUpdate() override { journal.push_back(id + ".update"); }
    void onTriggerEnter(engine::Trigger&) override { journal.push_back(id + ".enter"); }
    void onTriggerExit(engine::Trigger&) override { journal.push_back(id + ".exit"); }

    // Has no end of its own: it stops only when the scheduler drops it. The wait comes before the
    // tick, so the first tick falls 0.1 s after the start, on the fifth frame of 0.02 s, and not
    // at creation.
    Sequence loop() {
        for (;;) {
            co_await wait(0.1f);
            ++ticks;
            journal.push_back(id + ".tick");
        }
    }
};
REGISTER_BEHAVIOUR(Recorder);

// A sequence that hides its own object in the middle of a step.
class SelfHider : public Behaviour {
public:
    ENGINE_COMPONENT(SelfHider)
    int after = 0;
    void onCreate() override { start(run()); }
    // A coroutine gives up control only at co_await, so hiding the owner cannot cut the step
    // short: after still becomes 1. The second wait is where the sequence must be dropped, so a
    // value of 2 means that it outlived its hidden owner.
    Sequence run() {
        co_await wait(0.05f);
        gameObject().setActive(false);
        after = 1;  // the step goes on to its next wait
        co_await wait(0.05f);
        after = 2;
    }
};

// GoogleTest builds a new fixture object for each test, so fx starts fresh every time; only the
// journal needs clearing by hand.
struct CoreTest : ::testing::Test {
    SceneFixture fx;
    void SetUp() override { journal.clear(); }
    // Counts whole-line matches, so "a.tick" does not also count a line such as "aa.tick".
    std::size_t count(const std::string& entry) const { return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), entry)); }
};

// The id is assigned after the component is added, yet the create line already carries it, because
// onCreate runs only once the builder is done. Tests that need the object after the load keep a
// Ref to it.
GameObject& withRecorder(Scene& s, const std::string& name, const std::string& id, GameObject* parent = nullptr) {
    GameObject& o = s.create(name, parent);
    o.addComponent<Recorder>().id = id;
    return o;
}

// Five frames should give seven lines: one enter, five updates and one tick. The enter must come
// before the first update, and the tick after the fifth update, since both fall in the same frame.
TEST_F(CoreTest, FrameCallsContactsThenStepsThenSequencesThenDestroys) {
    Ref<GameObject> mover;
    fx.load("order", [&](Scene& s) {
        GameObject& a = withRecorder(s, "a", "a");
        a.getComponent<Recorder>()->useSequence = true;
        a.addComponent<engine::Body>();
        a.addComponent<engine::Trigger>();
        GameObject& b = s.create("b");
        b.addComponent<engine::Trigger>();
        // Starts well away from a, so that the contact begins only when the test moves b onto it
        // after the load.
        b.transform().setPosition({5, 0, 0});
        mover = &b;
    });
    EXPECT_EQ(journal, std::vector<std::string>{"a.create"});
    journal.clear();
    mover->transform().setPosition({0, 0, 0});
    fx.step(5);  // 0.1 s: the sequence's first wait ends on the fifth frame
    // Fatal on purpose: the lines below index the journal and call back(), which need entries to
    // be there.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "a.enter");
    EXPECT_EQ(journal[1], "a.update");
    EXPECT_EQ(journal.back(), "a.tick");
    EXPECT_EQ(count("a.tick"), 1u);
    EXPECT_EQ(count("a.enter"), 1u);
}

// A destroy request only marks the object. Searches and references keep working until the end of
// the frame, so code running later in the same frame does not lose it halfway.
TEST_F(CoreTest, DestroyedObjectIsFoundUntilTheEndOfTheFrame) {
    Ref<GameObject> target;
    fx.load("d", [&](Scene& s) {
        GameObject& o = s.create("ship");
        o.setTag("Player");
        target = &o;
    });
    fx.scene().destroy(*target);
    EXPECT_EQ(fx.scene().findWithTag("Player"), target.get());
    EXPECT_TRUE(target);
    // Called directly instead of step(), so that nothing but the end-of-frame work lies between
    // the two sets of checks.
    fx.app.endOfFrame();
    EXPECT_EQ(fx.scene().findWithTag("Player"), nullptr);
    EXPECT_FALSE(target);
}

// Two requests with different delays go to the same object, and the smaller delay must win in
// either order. For {2.0, 0.5} the object goes at 0.5 s, after 25 frames; if the last request won,
// {0.5, 2.0} would give 2.0 s instead.
TEST_F(CoreTest, EarliestDestroyRequestWins) {
    struct Case {
        float first, second, gone;
    };
    for (Case c : {Case{2.0f, 0.5f, 0.5f}, Case{0.5f, 2.0f, 0.5f}, Case{1.0f, 0.0f, 0.0f}}) {
        SceneFixture local;
        Ref<GameObject> o;
        local.load("d", [&](Scene& s) { o = &s.create("x"); });
        local.scene().destroy(*o, c.first);
        local.scene().destroy(*o, c.second);
        double goneAt = -1;
        // 200 frames are 4 s, well past the longest delay of 2 s. An object that never goes leaves
        // goneAt at -1, which fails the check below.
        for (int i = 0; i < 200 && goneAt < 0; ++i) {
            local.step();
            if (!o) goneAt = local.rt().time.time;
        }
        // A delay of 0 still takes effect at the end of a frame, so the earliest time that can be
        // seen is 0.02 s. The tolerance is just over half a frame, which lets the removal fall on
        // the expected frame but not on a neighbouring one.
        EXPECT_NEAR(goneAt, c.gone < 0.02f ? 0.02 : c.gone, 0.011) << c.first << " then " << c.second;
    }
}

TEST_F(CoreTest, HiddenTemplateGivesInertCopiesUntilShown) {
    Ref<GameObject> tmpl;
    fx.load("t", [&](Scene& s) {
        GameObject& t = s.createTemplate("rock");
        t.addComponent<Recorder>().id = "rock";
        t.setActive(false);
        tmpl = &t;
    });
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    GameObject* copy = fx.scene().instantiate(*tmpl, {1, 0, 2}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    fx.step(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_EQ(fx.scene().findWithTag("Untagged"), nullptr);
    // The copy took over the template's inactive state, so its onCreate has been held back until
    // now and runs inside this call, before any further frame.
    copy->setActive(true);
    EXPECT_EQ(count("rock.create"), 1u);
    // A template is never played itself.
    tmpl->setActive(true);
    fx.step();
    // One update, from the copy alone. If showing the template had made it play, there would be
    // two.
    EXPECT_EQ(count("rock.update"), 1u);
    EXPECT_EQ(count("rock.create"), 1u);
    EXPECT_FALSE(tmpl->activeInHierarchy());
}

// Instantiating an active template runs onCreate before the call returns, so the caller can use
// the copy straight away. Its first update waits for the next frame.
TEST_F(CoreTest, SpawnCreatesAtOnceAndStepsFromTheNextFrame) {
    Ref<GameObject> tmpl;
    fx.load("s", [&](Scene& s) {
        GameObject& t = s.createTemplate("shot");
        t.addComponent<Recorder>().id = "shot";
        tmpl = &t;
    });
    GameObject* c = fx.scene().instantiate(*tmpl, {3, 0, 4}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(journal, std::vector<std::string>{"shot.create"});
    EXPECT_EQ(c->transform().position(), glm::vec3(3, 0, 4));
    fx.step();
    EXPECT_EQ(count("shot.update"), 1u);
}

// The template holds a cycle, root to gun and gun back to root, plus one reference to an object
// outside it. In the copy, both ends of the cycle must point at copied objects; otherwise a
// spawned ship would act on its template's gun.
TEST_F(CoreTest, CopiesPointReferencesInsideTheTreeAtTheCopy) {
    Ref<GameObject> tmpl, outside;
    fx.load("r", [&](Scene& s) {
        GameObject& out = s.create("outside");
        outside = &out;
        GameObject& t = s.createTemplate("ship");
        GameObject& gun = s.createTemplate("gun", &t);
        auto& r = t.addComponent<Recorder>();
        r.link = &gun;
        r.spawnable = &out;
        auto& g = gun.addComponent<Recorder>();
        g.link = &t;
        tmpl = &t;
    });
    GameObject* c = fx.scene().instantiate(*tmpl, {}, glm::quat(1, 0, 0, 0));
    auto* r = c->getComponent<Recorder>();
    GameObject* gunCopy = c->child("gun");
    ASSERT_NE(gunCopy, nullptr);
    EXPECT_EQ(r->link.get(), gunCopy);
    EXPECT_EQ(gunCopy->getComponent<Recorder>()->link.get(), c);
    EXPECT_EQ(r->spawnable.get(), outside.get());  // outside the tree: kept
}

// Each way of ending starts from a live sequence that has ticked once. Left alone for 20 more
// frames, or 0.4 s, it would tick four more times, so a count of zero proves that it was dropped.
TEST_F(CoreTest, SequencesEndOnHideDestroyAndSceneChange) {
    for (const std::string how : {"hide", "destroy", "scene"}) {
        SceneFixture local;
        Ref<GameObject> o;
        local.add("other", [](Scene&) {});
        local.load("s", [&](Scene& s) {
            GameObject& g = withRecorder(s, "g", "g");
            g.getComponent<Recorder>()->useSequence = true;
            o = &g;
        });
        local.step(5);
        auto& seq = local.scene().scheduler();
        EXPECT_EQ(seq.count(), 1u) << how;
        journal.clear();
        if (how == "hide") o->setActive(false);
        if (how == "destroy") local.scene().destroy(*o);
        if (how == "scene") local.rt().scenes().load("other");
        local.step(20);
        EXPECT_EQ(count("g.tick"), 0u) << how;
        // Asks for the scheduler again instead of using seq, since after a scene change seq refers
        // to the scheduler of the scene that was left.
        EXPECT_EQ(local.scene().scheduler().count(), 0u) << how;
        if (how == "hide") {
            // This also shows that onCreate does not run a second time, as that would start a new
            // loop and bring ticks back.
            o->setActive(true);  // showing again does not bring the old sequence back
            local.step(20);
            EXPECT_EQ(count("g.tick"), 0u);
        }
    }
}

TEST_F(CoreTest, SequenceThatHidesItsOwnerFinishesItsStepAndEnds) {
    Ref<GameObject> o;
    fx.load("h", [&](Scene& s) {
        GameObject& g = s.create("g");
        g.addComponent<SelfHider>();
        o = &g;
    });
    // The first wait of 0.05 s ends on the third frame, and a second would end a few frames later.
    // Ten frames leave room for the sequence to reach 2 if it wrongly went on.
    fx.step(10);
    auto* h = o->getComponent<SelfHider>();
    EXPECT_EQ(h->after, 1);
    EXPECT_EQ(fx.scene().scheduler().count(), 0u);
}

// Four frames bring the wait to 0.08 s, a hundred frames at scale zero add nothing, and one more
// frame completes the 0.1 s. The long run then catches drift: if every wait ended one frame late,
// 200 frames would give 33 ticks instead of 40.
TEST_F(CoreTest, WaitsStandStillAtTimeScaleZeroAndEndOnTheExactFrame) {
    Ref<GameObject> o;
    fx.load("w", [&](Scene& s) {
        GameObject& g = withRecorder(s, "g", "g");
        g.getComponent<Recorder>()->useSequence = true;
        o = &g;
    });
    fx.step(4);
    fx.rt().time.timeScale = 0.0f;
    fx.step(100);
    EXPECT_EQ(o->getComponent<Recorder>()->ticks, 0);
    fx.rt().time.timeScale = 1.0f;
    fx.step(1);
    EXPECT_EQ(o->getComponent<Recorder>()->ticks, 1);  // 5 frames of 0.02 s = 0.1 s
    fx.step(200);                                      // 4 s more: exactly 40 ticks
    EXPECT_EQ(o->getComponent<Recorder>()->ticks, 41);
}

// Being shown depends on the parents too: hiding "dunya" also takes "kid" out of every search,
// though the child's own state was not touched.
TEST_F(CoreTest, SearchesSeeOnlyShownObjects) {
    Ref<GameObject> parent;
    fx.load("f", [&](Scene& s) {
        GameObject& p = s.create("dunya");
        p.setTag("astro");
        GameObject& c = s.create("kid", &p);
        c.setTag("astro");
        s.create("hidden").setTag("astro");
        // The object just created is the last in the list, so this hides "hidden".
        s.objects().back()->setActive(false);
        parent = &p;
    });
    Scene& s = fx.scene();
    EXPECT_EQ(s.findAllWithTag("astro").size(), 2u);
    EXPECT_NE(s.find("dunya"), nullptr);
    EXPECT_EQ(s.find("hidden"), nullptr);
    parent->setActive(false);
    EXPECT_TRUE(s.findAllWithTag("astro").empty());
    EXPECT_EQ(s.find("kid"), nullptr);
    EXPECT_EQ(s.findWithTag("astro"), nullptr);
    parent->setActive(true);
    // Changing a tag must move the object from one tag's count to the other's, leaving one under
    // each.
    parent->child("kid")->setTag("boss");
    EXPECT_EQ(s.countWithTag("astro"), 1u);
    EXPECT_EQ(s.countWithTag("boss"), 1u);
}

// A subclass, to check that a lookup by class still takes the first component of that class.
class LoudRecorder : public Recorder {
public:
    ENGINE_COMPONENT(LoudRecorder)
};

// The two objects hold the same components in opposite order. On a, the subclass comes first and
// also answers for its base class; on b, a search for the subclass has to pass over the plain
// Recorder before it.
TEST_F(CoreTest, ComponentLookupTakesTheFirstOfTheClassOrItsSubclasses) {
    fx.load("f", [](Scene& s) {
        GameObject& a = s.create("a");
        a.addComponent<LoudRecorder>().id = "loud";
        a.addComponent<Recorder>().id = "plain";
        GameObject& b = s.create("b");
        b.addComponent<Recorder>().id = "plain";
        b.addComponent<LoudRecorder>().id = "loud";
    });
    Scene& s = fx.scene();
    EXPECT_EQ(s.find("a")->getComponent<Recorder>()->id, "loud");
    EXPECT_EQ(s.find("a")->getComponent<LoudRecorder>()->id, "loud");
    EXPECT_EQ(s.find("b")->getComponent<Recorder>()->id, "plain");
    EXPECT_EQ(s.find("b")->getComponent<LoudRecorder>()->id, "loud");
    EXPECT_EQ(s.find("b")->getComponent<engine::Body>(), nullptr);
}

TEST_F(CoreTest, SceneLoadsAtTheEndOfTheFrameAndKeepsTheTimeScale) {
    fx.add("next", [](Scene& s) { withRecorder(s, "n", "n"); });
    fx.load("first", [](Scene& s) { withRecorder(s, "f", "f"); });
    // Build numbers count from zero in this list, so load(1) below means "next", and 7 is out of
    // range.
    fx.rt().scenes().catalog().setBuildOrder({"first", "next"});
    fx.rt().time.timeScale = 0.5f;
    // Placed before the valid request to show that an unknown name neither changes the scene nor
    // blocks the request after it.
    fx.rt().scenes().load("nope");  // unknown: nothing happens
    fx.rt().scenes().load(1);
    // The request has been accepted, but the switch waits for the end of the next frame.
    EXPECT_EQ(fx.rt().scenes().currentName(), "first");
    fx.step();
    EXPECT_EQ(fx.rt().scenes().currentName(), "next");
    EXPECT_EQ(fx.rt().time.timeScale, 0.5f);
    EXPECT_EQ(count("n.create"), 1u);
    fx.rt().scenes().load(7);  // no such build number
    fx.step();
    EXPECT_EQ(fx.rt().scenes().currentName(), "next");
}

// The float range accepts its ends in either order and may return both of them; the integer range
// leaves out its upper end, so range(2, 5) gives 2, 3 or 4. Many draws are made so that values
// close to the ends turn up.
TEST(RandomTest, RangesKeepTheirEndsInEitherOrder) {
    engine::Random r(42);
    for (int i = 0; i < 200000; ++i) {
        const float u = r.range(3.0f, -2.0f);
        ASSERT_GE(u, -2.0f);
        ASSERT_LE(u, 3.0f);
        const int k = r.range(2, 5);
        ASSERT_GE(k, 2);
        ASSERT_LT(k, 5);
        const glm::vec3 p = r.insideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
    }
    // With equal ends, a range that excludes its upper end would be empty; the result is defined
    // as that one value.
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
    // Two generators with the same seed must give the same numbers, which is what makes a seeded
    // run repeatable.
    engine::Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next(), b.next());
}

// Compares rotations and not angles: different angles can describe one rotation, above all at a
// pitch of 90 degrees, which is among the cases. A quaternion and its negative are also the same
// rotation, hence the absolute value of the dot product.
TEST(TransformTest, EulerAnglesRoundTripAndParentsCompose) {
    for (glm::vec3 e : {glm::vec3(0, 2, 354), glm::vec3(45, 0, 0), glm::vec3(10, 200, 30), glm::vec3(90, 0, 0)}) {
        const glm::quat q = engine::eulerToQuat(e);
        const glm::quat back = engine::eulerToQuat(engine::quatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // Turning 90 degrees about y points forward along +x.
    const glm::vec3 f = engine::eulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-6f);
    SceneFixture fx;
    fx.load("t", [](Scene& s) {
        GameObject& p = s.create("p");
        p.transform().setLocalPosition({10, 0, 0});
        p.transform().setLocalEulerAngles({0, 90, 0});
        GameObject& c = s.create("c", &p);
        c.transform().setLocalPosition({0, 0, 1});
    });
    // The parent's quarter turn carries the child's local (0, 0, 1) to (1, 0, 0), and the parent's
    // position adds 10, giving x = 11 and z = 0.
    const glm::vec3 w = fx.scene().findPath("/p/c")->transform().position();
    EXPECT_NEAR(w.x, 11.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    // setPosition takes a world position, so the child's local position has to be worked out
    // backwards through the parent, here to (0, 0, -10).
    fx.scene().findPath("/p/c")->transform().setPosition({0, 0, 0});
    EXPECT_NEAR(fx.scene().findPath("/p/c")->transform().position().x, 0.0f, 1e-5f);
}

}  // namespace

namespace {

class ListHolder : public engine::Behaviour {
public:
    ENGINE_COMPONENT(ListHolder)
    std::vector<float> times;
    // References inside a list need the same remapping as a single Ref field, element by element.
    std::vector<engine::Ref<GameObject>> points;
    void reflect(engine::Fields& f) override {
        f("times", times);
        f("points", points);
    }
};

class EnumHolder : public engine::Behaviour {
public:
    ENGINE_COMPONENT(EnumHolder)
    enum class Small : std::uint8_t { A, B, C };
    // One enumeration is a single byte and the other eight bytes with a negative value, so a copy
    // that assumed one fixed size would damage a value or its neighbour.
    enum class Wide : std::int64_t { X = -1, Y = 1 };
    Small small = Small::A;
    Wide wide = Wide::X;
    int after = 0;  // read past the enumerations: their slots must not shift what follows
    void reflect(engine::Fields& f) override {
        f("small", small);
        f("wide", wide);
        f("after", after);
    }
};

// Every field is given a value other than its default, so a field that was skipped shows up as a
// mismatch. The source is an ordinary scene object, not a template.
TEST(CopyTest, EnumerationsAreCopiedFromTheFieldsThemselves) {
    SceneFixture fx;
    Ref<GameObject> original;
    fx.load("e", [&](Scene& s) {
        GameObject& o = s.create("o");
        auto& h = o.addComponent<EnumHolder>();
        h.small = EnumHolder::Small::C;
        h.wide = EnumHolder::Wide::Y;
        h.after = 7;
        original = &o;
    });
    GameObject* c = fx.scene().instantiate(*original, {}, glm::quat(1, 0, 0, 0));
    auto* h = c->getComponent<EnumHolder>();
    EXPECT_EQ(h->small, EnumHolder::Small::C);
    EXPECT_EQ(h->wide, EnumHolder::Wide::Y);
    EXPECT_EQ(h->after, 7);
}

// The list refers to a child and to the root itself, so both kinds of reference must come out
// pointing into the copy, in the same order.
TEST(CopyTest, ListFieldsAreCopiedWithTheirElementsAndRemapped) {
    SceneFixture fx;
    Ref<GameObject> tmpl;
    fx.load("l", [&](Scene& s) {
        GameObject& t = s.createTemplate("rig");
        GameObject& a = s.createTemplate("a", &t);
        auto& h = t.addComponent<ListHolder>();
        h.times = {0.5f, 1.5f, 2.5f};
        h.points = {Ref<GameObject>(&a), Ref<GameObject>(&t)};
        tmpl = &t;
    });
    GameObject* c = fx.scene().instantiate(*tmpl, {}, glm::quat(1, 0, 0, 0));
    auto* h = c->getComponent<ListHolder>();
    EXPECT_EQ(h->times, (std::vector<float>{0.5f, 1.5f, 2.5f}));
    ASSERT_EQ(h->points.size(), 2u);
    EXPECT_EQ(h->points[0].get(), c->child("a"));
    EXPECT_EQ(h->points[1].get(), c);
}

// Asks for the scene "next" from one of the four places a frame runs game code, once.
class Leaver : public Behaviour {
public:
    ENGINE_COMPONENT(Leaver)
    enum class From { Step, Sequence, Trigger, Pointer } from = From::Step;
    // Keeps a handler that is called on every frame from asking and journaling again.
    bool asked = false;

    void onCreate() override {
        if (from == From::Sequence) start(leaveSoon());
    }
    void onUpdate() override {
        if (from == From::Step) leave("step");
    }
    void onTriggerEnter(engine::Trigger&) override {
        if (from == From::Trigger) leave("trigger");
    }
    void onPointerDown() override {
        if (from == From::Pointer) leave("pointer");
    }
    // True for every value of from, so the object can be touched in all the cases; only the
    // Pointer case acts on it.
    bool takesPointerInput() const override { return true; }

private:
    void leave(const char* where) {
        if (asked) return;
        asked = true;
        journal.push_back(std::string("ask from ") + where);
        runtime().scenes().load("next");
        // Whatever the frame does after the request still finds this scene whole.
        journal.push_back("still in " + scene().name());
    }
    // The first wait is shorter than a frame, so the request comes from the sequence phase of the
    // first frame. The line after the second wait must never be written, because the scene's
    // sequences end with it.
    Sequence leaveSoon() {
        co_await wait(0.01f);
        leave("sequence");
        co_await wait(0.01f);
        journal.push_back("sequence resumed after the load");
    }
};
REGISTER_BEHAVIOUR(Leaver);

// Made after the leaver: its step and its sequence show that the old scene finishes its frame.
class FrameWitness : public Behaviour {
public:
    ENGINE_COMPONENT(FrameWitness)
    void onCreate() override { start(each()); }
    // Writes only while a load is pending, so a line here proves that the frame went on after the
    // request.
    void onUpdate() override {
        if (scene().runtime().scenes().loadPending()) journal.push_back("witness step after the ask");
    }
    Sequence each() {
        for (;;) {
            // A wait of zero still gives control back until the next frame, so this endless loop
            // passes once per frame. Without the wait it would never return.
            co_await wait(0.0f);
            if (scene().runtime().scenes().loadPending()) journal.push_back("witness sequence after the ask");
        }
    }
};
REGISTER_BEHAVIOUR(FrameWitness);

TEST(SceneLoadTest, ALoadAskedFromAnyHandlerWaitsForTheEndOfTheFrameAndTheNextSceneStartsClean) {
    struct Case {
        Leaver::From from;
        std::vector<std::string> frame;  // the journal of the frame that asks
    };
    // Contacts, pointer input and steps come before sequences, so the witness still gets both its
    // step and its sequence after the request. When a sequence asks, the steps of that frame are
    // already over, and only the witness's sequence line follows.
    const std::vector<std::string> stepOrPointer{"ask", "still in old", "witness step after the ask",
                                                 "witness sequence after the ask", "n.create"};
    const Case cases[] = {
        {Leaver::From::Step, stepOrPointer},
        {Leaver::From::Sequence, {"ask", "still in old", "witness sequence after the ask", "n.create"}},
        {Leaver::From::Trigger, stepOrPointer},
        {Leaver::From::Pointer, stepOrPointer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        journal.clear();
        SceneFixture fx;
        fx.add("next", [](Scene& s) { s.create("n").addComponent<Recorder>().id = "n"; });
        fx.load("old", [&](Scene& s) {
            GameObject& cam = s.create("camera");
            cam.addComponent<engine::Camera>();
            cam.transform().setPosition({0, 20, 0});
            // A pitch of 90 degrees turns the camera straight down, so the origin, where the
            // leaver stands, is in view.
            cam.transform().setEulerAngles({90, 0, 0});
            GameObject& leaver = s.create("leaver");
            leaver.addComponent<engine::Body>();
            leaver.addComponent<engine::Trigger>().radius = 1.0f;
            leaver.addComponent<Leaver>().from = c.from;
            s.create("other").addComponent<engine::Trigger>().radius = 1.0f;  // overlaps at once
            s.create("witness").addComponent<FrameWitness>();
        });
        // An empty result means success. The scene is rebuilt here, so what follows works on the
        // new objects.
        EXPECT_EQ(fx.app.loadScene("old"), std::nullopt) << "between frames the application loads at once";
        if (c.from == Leaver::From::Pointer) {
            // Projects the leaver's position to the screen, so the touch lands on it whatever the
            // size of the view.
            const glm::vec3 p = engine::Camera::main(fx.scene())->worldToScreen({0, 0, 0});
            fx.rt().input().touchEvent(0, engine::TouchPhase::Began, {p.x, p.y});
        }
        std::vector<std::string> seen;
        // The journal is cleared before each frame, and the loop stops once the scene has changed,
        // so seen ends up holding only the frame that asked. The limit of five keeps a load that
        // never happens from looping for ever.
        for (int i = 0; i < 5 && fx.rt().scenes().currentName() == "old"; ++i) {
            journal.clear();
            fx.step();
            seen = journal;
        }
        ASSERT_EQ(fx.rt().scenes().currentName(), "next");
        // Drops the name of the handler, so that cases with the same order can share one expected
        // list.
        for (std::string& line : seen)
            if (line.rfind("ask from ", 0) == 0) line = "ask";
        EXPECT_EQ(seen, c.frame);
        journal.clear();
        fx.step(3);
        // Only updates of the new object may appear: its create line belongs to the frame before,
        // and a surviving handler or sequence of the old scene would add lines of its own.
        EXPECT_EQ(journal, (std::vector<std::string>{"n.update", "n.update", "n.update"})) << "nothing of the old scene goes on";
    }
}

// Runs a test's code in its per-frame step.
class StepHook : public Behaviour {
public:
    ENGINE_COMPONENT(StepHook)
    std::function<void()> each;
    void onUpdate() override {
        // Calling an empty std::function throws, so a hook that was given no code does nothing.
        if (each) each();
    }
};

// A scene load at once from inside a frame is refused, so no handler can free the scene it runs in.
TEST(SceneLoadTest, TheApplicationRefusesToLoadAtOnceInsideAFrame) {
    SceneFixture fx;
    fx.add("next", [](Scene& s) { s.create("n"); });
    std::optional<std::string> refusal;
    fx.load("old", [&](Scene& s) {
        s.create("x").addComponent<StepHook>().each = [&] { refusal = fx.app.loadScene("next"); };
    });
    fx.step();
    // Stays empty if the hook never ran or if the load was accepted, so this covers both, and it
    // guards the dereference below.
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("inside a frame"), std::string::npos) << *refusal;
    EXPECT_EQ(fx.rt().scenes().currentName(), "old");
}

}  // namespace
