/*
 * Checks cameras, animators, meshes, particles and the software renderer by what they yield:
 * points, poses, triangles and pixels. Scene tests fill a small scene in a load callback, advance
 * it with step or run, and then read the results back. Camera projection comes first because the
 * drawing tests lean on it, using worldToScreen to pick the pixel that a Screenshot must have
 * coloured. For that to work, screenSize is set to the same dimensions as the Screenshot. The last
 * test runs the game as a separate process and judges its exit code, output and PNG header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/app/Screenshot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ConvexHull.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MeshPicture.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SceneFixture.h"

using engine::Camera;
using engine::GameObject;
using engine::Scene;
using glm::vec3;
using testing_support::SceneFixture;

namespace {

// The game's usual camera: above the play plane, looking straight down.
Camera& topDownCamera(Scene& s, vec3 at = {0, 30, 0}) {
    GameObject& o = s.create("Main Camera");
    // Camera::main prefers a camera with this tag, so a test may add other cameras without
    // changing which one it gets.
    o.setTag("MainCamera");
    o.transform().setLocalPosition(at);
    // Pitching by 90 degrees turns the forward axis from +Z to -Y, which leaves +X to the right
    // and +Z up on screen.
    o.transform().setLocalEulerAngles({90, 0, 0});
    return o.addComponent<Camera>();
}

// The renderer is returned so that a caller can go on to change it, such as its scale, or reach
// its object to hide it.
engine::MeshRenderer& meshAt(Scene& s, const std::string& name, const std::string& mesh, vec3 at, glm::vec4 color) {
    GameObject& o = s.create(name);
    o.transform().setLocalPosition(at);
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
    r.emissive = true;  // exact colours, whatever the light
    return r;
}

// The tolerance applies to x, y and z separately, not to the distance between the points, so a
// failure names the axis that is off.
void expectNear(vec3 a, vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Joining the two bases lets test bodies call load, step, run, rt and scene directly. GoogleTest
// builds a new fixture object for each test, so fixture members do not carry over from one test to
// the next.
class RenderTest : public ::testing::Test, public SceneFixture {};

// ---------------------------------------------------------------------------------------------
// Camera

TEST_F(RenderTest, WorldToScreenAndBackAtTheSameDepthForManyPlacements) {
    // ortho comes last with a default, so rows that leave it out test a perspective camera.
    struct Case {
        vec3 position, euler;
        float fov;
        vec3 point;
        bool ortho = false;
    } cases[] = {
        {{0, 30, 0}, {90, 0, 0}, 60, {3, 0, -7}},
        {{0, 30, 0}, {90, 0, 0}, 60, {3, 0, -7}, true},
        {{0, 20, -15}, {60, 0, 0}, 60, {-4, 0, 6}, true},
        {{0, 30, 0}, {90, 0, 0}, 60, {-9, 0, 16}},
        {{2, 25, -4}, {90, 0, 0}, 40, {5, 1, 3}},
        {{0, 20, -15}, {60, 0, 0}, 60, {-4, 0, 6}},
        {{5, 8, 5}, {30, 200, 10}, 75, {1, 2, -3}},
        {{0, 0, -10}, {0, 0, 0}, 60, {2, 3, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "camera at " << c.position.x << "," << c.position.y << "," << c.position.z);
        Scene& s = load("t", [&](Scene& sc) {
            Camera& cam = topDownCamera(sc, c.position);
            // This replaces the straight-down pose from topDownCamera, so tilted and rolled
            // cameras go through the same checks.
            cam.transform().setLocalEulerAngles(c.euler);
            cam.fieldOfView = c.fov;
            cam.orthographic = c.ortho;
        });
        Camera* cam = Camera::main(s);
        ASSERT_NE(cam, nullptr);
        // screen.z is the depth along the camera's forward axis, not a pixel value. In the first
        // row the camera is at height 30 and the point at height 0, so it is 30. screenToWorld
        // needs it to undo the projection.
        const vec3 screen = cam->worldToScreen(c.point);
        EXPECT_GT(screen.z, 0.0f);
        expectNear(cam->screenToWorld(screen), c.point, 1e-3f);
        // The ray through that pixel passes through the point.
        const engine::Ray ray = cam->screenPointToRay(screen.x, screen.y);
        // This projects the point onto the ray, which gives the distance to the nearest spot on it
        // as long as the direction has unit length. If the ray passed beside the point, that spot
        // would differ from the point and the next check would fail.
        const float along = glm::dot(c.point - ray.origin, ray.direction);
        expectNear(ray.at(along), c.point, 1e-3f);
    }
}

TEST_F(RenderTest, OrthographicCameraMapsAPixelToTheSamePlacePointAtEveryDepth) {
    Scene& s = load("t", [](Scene& sc) {
        Camera& cam = topDownCamera(sc, {0, 30, 0});
        cam.orthographic = true;
        // The size is half the height of the view in world units, so the top edge of the screen
        // lies at z = 16 for a camera centred on z = 0.
        cam.orthographicSize = 16.0f;
    });
    Camera& cam = *Camera::main(s);
    const glm::vec2 size = rt().screenSize;
    // A drag keeps its offset at any depth, even one of the wrong sign.
    for (float depth : {30.0f, 5.0f, -12.0f}) {
        // The pixel is 100 to the right of the centre, on the top edge. One pixel spans 16 /
        // (height / 2) units, so on a screen 1280 high the expected x is 100 * 16 / 640 = 2.5.
        const vec3 p = cam.screenToWorld(size.x / 2 + 100, size.y, depth);
        EXPECT_NEAR(p.z, 16.0f, 1e-3f) << depth;
        EXPECT_NEAR(p.x, 100.0f * 16.0f / (size.y / 2), 1e-3f) << depth;
    }
    // A corner shows the difference best: a perspective ray would lean outwards there, while an
    // orthographic one stays parallel to the view axis.
    const engine::Ray ray = cam.screenPointToRay(0, 0);
    expectNear(ray.direction, {0, -1, 0}, 1e-5f);
}

TEST_F(RenderTest, TopDownCameraSeesPlusXRightAndPlusZUpAndItsCentreRayHitsBelowIt) {
    // The camera stands off the origin in x and z, so a projection that ignored its position could
    // not pass.
    Scene& s = load("t", [](Scene& sc) { topDownCamera(sc, {4, 30, -2}); });
    Camera& cam = *Camera::main(s);
    const glm::vec2 size = rt().screenSize;
    const vec3 below = cam.worldToScreen({4, 0, -2});
    EXPECT_NEAR(below.x, size.x / 2, 1e-3f);
    EXPECT_NEAR(below.y, size.y / 2, 1e-3f);
    EXPECT_NEAR(below.z, 30.0f, 1e-4f);
    // One unit along a world axis must shift the point by more than a pixel on the matching screen
    // axis and leave the other axis alone. That catches both a flipped and a swapped axis.
    EXPECT_GT(cam.worldToScreen({5, 0, -2}).x, below.x + 1.0f);
    EXPECT_NEAR(cam.worldToScreen({5, 0, -2}).y, below.y, 1e-3f);
    EXPECT_GT(cam.worldToScreen({4, 0, -1}).y, below.y + 1.0f);
    EXPECT_NEAR(cam.worldToScreen({4, 0, -1}).x, below.x, 1e-3f);

    const engine::Ray ray = cam.screenPointToRay(size.x / 2, size.y / 2);
    expectNear(ray.direction, {0, -1, 0}, 1e-5f);
    // The ray meets the plane y = 0 at the origin's height divided by the downward part of the
    // direction. Using ray.origin keeps this right wherever on the ray the origin lies.
    expectNear(ray.at((ray.origin.y - 0.0f) / -ray.direction.y), {4, 0, -2}, 1e-3f);
    // A 60 degree vertical view at 30 units shows 2 * 30 * tan(30 deg) units from bottom to top.
    EXPECT_NEAR(cam.screenToWorld(size.x / 2, size.y, 30).z - cam.screenToWorld(size.x / 2, 0, 30).z,
                60.0f * std::tan(glm::radians(30.0f)), 1e-3f);
}

TEST_F(RenderTest, RayThroughTheScreenPointOfAVolumeHitsItFirst) {
    Scene& s = load("t", [](Scene& sc) {
        topDownCamera(sc);
        GameObject& ship = sc.create("ship");
        ship.setTag("Player");
        ship.transform().setLocalPosition({-6, 0, -10});
        ship.addComponent<engine::Trigger>().radius = 1.0f;
        GameObject& rock = sc.create("rock");
        rock.transform().setLocalPosition({6, 0, 8});
        rock.addComponent<engine::Trigger>().radius = 1.0f;
    });
    step();
    Camera& cam = *Camera::main(s);
    const vec3 onScreen = cam.worldToScreen({-6, 0, -10});
    // Slightly off centre still has to hit. At depth 30 a 60 degree view is about 34.6 units high,
    // so on a screen 1280 high 3 pixels are roughly 0.08 units, far less than the radius of 1.
    const engine::Ray ray = cam.screenPointToRay(onScreen.x + 3, onScreen.y - 2);
    auto hit = s.physics().raycast(ray.origin, ray.direction);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->trigger->gameObject().name(), "ship");
    // The centre ray comes down at (0, 0, 0), which is about 11.7 units from the ship and 10 from
    // the rock, so neither volume of radius 1 is touched.
    const engine::Ray miss = cam.screenPointToRay(rt().screenSize.x / 2, rt().screenSize.y / 2);
    EXPECT_FALSE(s.physics().raycast(miss.origin, miss.direction).has_value());
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedOneAndSkipsHiddenOnes) {
    Scene& s = load("t", [](Scene& sc) {
        // The untagged camera is made first, so picking simply the earliest one would give the
        // wrong answer.
        sc.create("spare").addComponent<Camera>();
        topDownCamera(sc);
    });
    EXPECT_EQ(Camera::main(s)->gameObject().name(), "Main Camera");
    Camera::main(s)->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(s)->gameObject().name(), "spare");
    s.find("spare")->setActive(false);
    // With both cameras inactive there is no main camera, and callers get null rather than a
    // hidden one.
    EXPECT_EQ(Camera::main(s), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Animator

// Moves its object sideways every frame, as a camera follow would.
class Slide : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Slide)
    void onUpdate() override { transform().translate({runtime().time.deltaTime, 0, 0}); }
};

TEST_F(RenderTest, ZoomNarrowsAnOrthographicViewAndGivesItBack) {
    // Both pointers are set inside the load callback and used after it, so they rely on the
    // components staying where they are while the scene lives.
    engine::Animator* anim = nullptr;
    Camera* cam = nullptr;
    load("t", [&](Scene& sc) {
        cam = &topDownCamera(sc);
        cam->orthographic = true;
        cam->orthographicSize = 16.0f;
        anim = &cam->gameObject().addComponent<engine::Animator>();
        // The four motion lists run in parallel: entry 0 of each together describes one motion, so
        // they must keep equal lengths.
        anim->motionParams = {"cambas"};
        anim->motionKinds = {"zoom"};
        // For a zoom the x offset is the share taken off the view size: 16 * (1 - 0.1) = 14.4. The
        // motion takes 0.25 s, so the half-second run below lets it finish.
        anim->motionOffsets = {{0.1f, 0.0f, 0.0f}};
        anim->motionTimes = {0.25f};
    });
    anim->setBool("cambas", true);
    run(0.5f);
    EXPECT_NEAR(cam->orthographicSize, 14.4f, 1e-3f);
    // Height makes no difference to the size of things in an orthographic view, so the zoom must
    // change orthographicSize and leave the camera where it is.
    EXPECT_NEAR(cam->transform().localPosition().y, 30.0f, 1e-5f);
    anim->setBool("cambas", false);
    run(0.5f);
    EXPECT_NEAR(cam->orthographicSize, 16.0f, 1e-3f);
}

TEST_F(RenderTest, CambasEasesThePoseInAndBackOnTopOfOtherMovement) {
    engine::Animator* anim = nullptr;
    load("t", [&](Scene& sc) {
        // No motion lists are filled in here, so "cambas" has to come from the motions a new
        // Animator starts with.
        anim = &topDownCamera(sc).gameObject().addComponent<engine::Animator>();
        // Slide adds deltaTime to x each frame, so x should equal the elapsed time. It would fall
        // behind if the animator wrote back a stored pose instead of adding its offset to the
        // current one.
        anim->gameObject().addComponent<Slide>();
    });
    GameObject& cam = anim->gameObject();
    anim->setBool("cambas", true);
    EXPECT_TRUE(anim->getBool("cambas"));
    run(0.5f);
    // Pushed in: 2.5 units along the camera's forward, which looks down.
    expectNear(cam.transform().localPosition(), {rt().time.time, 27.5f, 0}, 1e-3f);
    anim->setBool("cambas", false);
    run(0.5f);
    expectNear(cam.transform().localPosition(), {rt().time.time, 30.0f, 0}, 1e-3f);
}

TEST_F(RenderTest, ShakeTriggerShakesOnceForItsTimeThenRestsAndIsTheSameEveryRun) {
    auto shakeOnce = [](std::vector<vec3>& path) {
        // A separate fixture for each call gives both runs a scene and clock of their own, so
        // equal paths cannot come from shared state.
        SceneFixture f;
        engine::Animator* anim = nullptr;
        f.load("t", [&](Scene& sc) { anim = &topDownCamera(sc).gameObject().addComponent<engine::Animator>(); });
        f.step();
        anim->setTrigger("shake");
        // The trigger stays set until a frame runs and the motion takes it.
        EXPECT_TRUE(anim->getTrigger("shake"));
        // A step is 0.02 s, so 25 of them make the half second that outlasts the shake.
        for (int i = 0; i < 25; ++i) {
            f.step();
            path.push_back(anim->gameObject().transform().localPosition());
        }
        EXPECT_FALSE(anim->getTrigger("shake"));  // taken by the motion
    };
    std::vector<vec3> a, b;
    shakeOnce(a);
    shakeOnce(b);
    ASSERT_EQ(a.size(), b.size());
    float furthest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The comparison is exact on purpose: the shake must be repeatable to the last bit, not
        // merely similar.
        EXPECT_EQ(a[i], b[i]);
        EXPECT_NEAR(a[i].y, 30.0f, 1e-4f);  // across the view, never along it
        furthest = std::max(furthest, glm::length(a[i] - vec3(0, 30, 0)));
    }
    // Without this a shake that never moved the camera would pass the other checks.
    EXPECT_GT(furthest, 0.1f);
    expectNear(a.back(), {0, 30, 0}, 1e-5f);  // 0.3 s of shake is over after 0.5 s
}

TEST_F(RenderTest, AnimatorRefusesMotionListsOfDifferentLengths) {
    engine::Animator a;
    EXPECT_FALSE(a.contentError().has_value());
    // One extra time makes the lists uneven. It is removed again below so that the next error can
    // come from the unknown kind alone.
    a.motionTimes.push_back(1.0f);
    EXPECT_TRUE(a.contentError().has_value());
    a.motionTimes.pop_back();
    a.motionKinds[0] = "wobble";
    EXPECT_TRUE(a.contentError().has_value());
}

// ---------------------------------------------------------------------------------------------
// Meshes and particles

TEST(ConvexHullTest, FacesWindOutwardsAndEncloseEveryPoint) {
    std::vector<vec3> cube;
    // The three low bits of i choose the signs of x, y and z. For example, i = 5 is binary 101 and
    // gives (1, -1, 1).
    for (int i = 0; i < 8; ++i) cube.push_back({(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f});
    std::vector<vec3> withInside = cube;
    // Points inside the cube or flat on a face must add no faces, so the count stays at 6 squares
    // * 2 triangles = 12.
    withInside.insert(withInside.end(), {{0, 0, 0}, {0.5f, -0.2f, 0.1f}, {1, 0, 0}});  // a face centre too
    std::vector<vec3> rock;
    engine::Random rng(7);
    // The shift along x moves the cloud away from the origin, so a hull that judged "outwards"
    // from the origin would wind some faces the wrong way.
    for (int i = 0; i < 60; ++i) rock.push_back(rng.insideUnitSphere() * 3.0f + vec3(5, 0, 0));
    const struct {
        const char* name;
        std::vector<vec3> points;
        std::size_t faces;  // 0: any number
    } cases[] = {{"cube", cube, 12}, {"cube with inner points", withInside, 12}, {"rock", rock, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto faces = engine::convexHull(c.points);
        if (c.faces) {
            EXPECT_EQ(faces.size(), c.faces);
        }
        for (const auto& f : faces) {
            const vec3 a = c.points[static_cast<std::size_t>(f[0])], b = c.points[static_cast<std::size_t>(f[1])],
                       d = c.points[static_cast<std::size_t>(f[2])];
            // The cross product follows the winding, so a face wound the wrong way gives a normal
            // that points inwards.
            const vec3 n = glm::normalize(glm::cross(b - a, d - a));
            // No point may lie in front of a face. On the cube's x = 1 face the near corners give
            // 0 and the far ones -2; a reversed winding would give +2. The small tolerance is for
            // rounding on points in the plane itself.
            for (const vec3& q : c.points) EXPECT_LE(glm::dot(n, q - a), 1e-4f);
        }
    }
    // Four points in one plane enclose no volume, so there is no hull to return and the call
    // throws.
    EXPECT_THROW(engine::convexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), std::logic_error);
}

TEST_F(RenderTest, EveryNamedMeshIsBuiltAndTheFightersDiffer) {
    std::vector<std::size_t> fighterTriangles;
    float starterRadius = 0, secretRadius = 0;
    for (const std::string& name : engine::MeshLibrary::names()) {
        SCOPED_TRACE(name);
        const engine::Mesh* m = engine::MeshLibrary::find(name, 3);
        ASSERT_NE(m, nullptr);
        EXPECT_GT(m->triangles.size(), 3u);
        EXPECT_GT(m->radius, 0.05f);
        // An index past the last vertex would make drawing read outside the array, so the test
        // stops at the first one.
        for (const auto& t : m->triangles)
            for (auto v : t.v) ASSERT_LT(v, m->vertices.size());
        if (name.rfind("fighter", 0) == 0) fighterTriangles.push_back(m->triangles.size());
        if (name == "fighter1") starterRadius = m->radius;
        if (name == "fighter9") secretRadius = m->radius;
    }
    EXPECT_EQ(fighterTriangles.size(), 9u);
    EXPECT_GT(secretRadius, starterRadius * 1.3f);
    // Comparing addresses shows that the second argument selects separate asteroid meshes, not one
    // shared mesh.
    EXPECT_NE(engine::MeshLibrary::find("asteroid", 1), engine::MeshLibrary::find("asteroid", 2));
    EXPECT_EQ(engine::MeshLibrary::find("no such mesh"), nullptr);
    engine::MeshRenderer r;
    // An unknown mesh name must be reported as a content error, not just fail to draw.
    r.mesh = "fighter10";
    EXPECT_TRUE(r.contentError().has_value());
}

TEST_F(RenderTest, BurstEmitsOnCreationFadesOutAndDestroysItsObjectWhenAsked) {
    engine::ParticleBurst* burst = nullptr;
    load("t", [&](Scene& sc) {
        GameObject& o = sc.create("boom");
        o.transform().setLocalPosition({2, 0, 3});
        burst = &o.addComponent<engine::ParticleBurst>();
        burst->count = 40;
        burst->lifetime = 0.5f;
        burst->autoDestroy = true;
    });
    // No frame has run yet, so the particles must have been emitted while the scene was loading.
    ASSERT_EQ(burst->particles().size(), 40u);
    // Five steps are 0.1 s, well inside the 0.5 s lifetime, so the particles have moved but none
    // has expired.
    step(5);
    for (const auto& p : burst->particles()) {
        EXPECT_NEAR(p.position.y, 0.0f, 0.5f);
        EXPECT_GT(glm::length(p.position - vec3(2, 0, 3)), 0.0f);
    }
    run(0.6f);
    // The object is looked up by path because the burst pointer must not be used once its object
    // is destroyed.
    EXPECT_EQ(scene().findPath("/boom"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(RenderTest, SoftwareDrawingShowsShownObjectsWhereTheCameraPutsThemAndNothingHidden) {
    // This has to match the Screenshot size below, because worldToScreen results are used directly
    // as pixel positions.
    rt().screenSize = {360, 640};
    load("t", [](Scene& sc) {
        topDownCamera(sc);
        meshAt(sc, "red", "box", {-4, 0, 6}, {1, 0, 0, 1});
        meshAt(sc, "green", "sphere", {4, 0, -6}, {0, 1, 0, 1});
        // Stacked right below the camera: the upper one is nearer and must cover the lower one.
        meshAt(sc, "low", "box", {0, 0, 0}, {0, 0, 1, 1}).scale = vec3(3);
        meshAt(sc, "high", "box", {0, 3, 0}, {1, 1, 0, 1});
        meshAt(sc, "hidden", "box", {-4, 0, -6}, {1, 0, 1, 1}).gameObject().setActive(false);
        // A template is a pattern for copies, so its renderer must not show up in the picture or
        // in the count of drawn meshes.
        GameObject& pool = sc.createTemplate("template");
        pool.transform().setLocalPosition({0, 0, -12});
        auto& r = pool.addComponent<engine::MeshRenderer>();
        r.color = {0, 1, 1, 1};
        r.emissive = true;
    });
    step();
    engine::Screenshot shot(360, 640);
    ASSERT_EQ(shot.error(), "");
    shot.draw(rt());
    Camera& cam = *Camera::main(scene());
    auto at = [&](vec3 world) {
        const vec3 p = cam.worldToScreen(world);
        // The conversion to int drops the fraction, which picks the pixel that contains the
        // projected point.
        return shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Mesh colours are 0.8 white tinted by the renderer's colour.
    const glm::ivec3 red = at({-4, 0.5f, 6}), green = at({4, 0.5f, -6}), stacked = at({0, 3.5f, 0}), below = at({1.2f, 1.5f, 1.2f});
    // Full red at 0.8 is about 204 of 255, so the limit of 150 leaves room for rounding and edges.
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g + red.b, 40);
    EXPECT_GT(green.g, 150);
    EXPECT_LT(green.r + green.b, 40);
    EXPECT_GT(stacked.r, 150);
    EXPECT_GT(stacked.g, 150);
    EXPECT_LT(stacked.b, 40);
    // This sample lies on the lower box's top, 1.2 units out in x and z. That is beyond the upper
    // box but within the lower one, which shows that the lower box was covered and not left out.
    EXPECT_GT(below.b, 150);
    EXPECT_LT(below.r + below.g, 40);
    for (const glm::ivec3 empty : {at({-4, 0, -6}), at({0, 0, -12})}) EXPECT_LT(empty.r + empty.g + empty.b, 60);
    // The four are red, green, low and high; the hidden box and the template do not count.
    EXPECT_EQ(shot.meshesDrawn(), 4u);
}

// Painter's order per triangle: the nearer top face covers the farther one however small the
// gap, and faces at the very same depth keep the order their objects were made in.
TEST_F(RenderTest, NearerFacesCoverFartherOnesAndEqualDepthsKeepTheOrderMade) {
    struct Case {
        const char* what;
        float firstY, secondY;
        bool secondShows;
    };
    // The "first nearer" rows matter most, as drawing in creation order alone would fail them. At
    // -3.371 against -3.372 the first box is nearer by just 0.001 units.
    const Case cases[] = {
        {"second nearer", 0.0f, 1.0f, true},
        {"first nearer", 1.0f, 0.0f, false},
        {"second nearer by a hair", 1.4f, 1.401f, true},
        {"first nearer by a hair", -3.371f, -3.372f, false},
        {"same depth", 0.5f, 0.5f, true},
        {"same depth, near the camera", 20.0f, 20.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt().screenSize = {120, 200};
        load(c.what, [&c](Scene& sc) {
            topDownCamera(sc);
            meshAt(sc, "first", "box", {0, c.firstY, 0}, {1, 0, 0, 1});
            meshAt(sc, "second", "box", {0, c.secondY, 0}, {0, 1, 0, 1});
        });
        step();
        engine::Screenshot shot(120, 200);
        ASSERT_EQ(shot.error(), "");
        shot.draw(rt());
        // Both boxes are centred under the camera, so the middle pixel sees the top face of
        // whichever was drawn last.
        const glm::ivec3 centre = shot.pixel(60, 100);
        if (c.secondShows) {
            EXPECT_GT(centre.g, 150);
            EXPECT_LT(centre.r, 40);
        } else {
            EXPECT_GT(centre.r, 150);
            EXPECT_LT(centre.g, 40);
        }
    }
}

// A mesh picture draws its mesh inside its rect, on top of what lies below, and nowhere else;
// it turns with real time, so it keeps turning while the game is paused.
TEST_F(RenderTest, AMeshPictureDrawsItsMeshInsideItsRectAndTurnsWithRealTime) {
    struct Case {
        const char* mesh;
        bool emissive;
        bool drawn;
    };
    const Case cases[] = {{"fighter3", false, true}, {"drone", false, true}, {"mine", true, true}, {"no such mesh", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        rt().screenSize = {360, 640};
        load(c.mesh, [&c](Scene& sc) {
            GameObject& canvas = sc.create("canvas");
            // With the reference resolution equal to the screen size, one canvas unit is one
            // pixel. The position (0, 100) is counted from the middle, so the picture's centre
            // lands at (180, 320 + 100).
            canvas.addComponent<engine::Canvas>().referenceResolution = {360, 640};
            auto& pic = sc.create("picture", &canvas).addComponent<engine::MeshPicture>();
            pic.position = {0, 100};
            pic.size = {160, 120};
            pic.mesh = c.mesh;
            pic.emissive = c.emissive;
            // The rate is in degrees per second.
            pic.turn = 90.0f;
        });
        rt().time.timeScale = 0.0f;  // paused
        step();
        engine::Screenshot first(360, 640);
        ASSERT_EQ(first.error(), "");
        first.draw(rt());
        step(25);  // half a real second: 45 degrees further round
        engine::Screenshot later(360, 640);
        later.draw(rt());
        // The time scale is put back so that the pause does not carry over into the next case.
        rt().time.timeScale = 1.0f;
        // The rect is 160 x 120 about (180, 420); the mesh keeps to the 120 square in its middle.
        int inside = 0, changed = 0, outside = 0;
        // The scan reaches 60 pixels beyond the middle square on each side, so it catches a mesh
        // that spills over, including into the rect's own side strips.
        for (int y = 300; y < 540; ++y) {
            for (int x = 60; x < 300; ++x) {
                const glm::ivec3 a = first.pixel(x, y), b = later.pixel(x, y);
                const bool lit = a.r + a.g + a.b > 60;
                const bool inRect = x >= 120 && x < 240 && y >= 360 && y < 480;
                if (!inRect) outside += lit;
                if (inRect) inside += lit;
                if (inRect && a != b) ++changed;
            }
        }
        EXPECT_EQ(outside, 0) << "nothing is drawn beyond the picture's square";
        if (c.drawn) {
            // The square has 14400 pixels, so at least 721 must be lit, and below at least 145
            // must differ between the two pictures.
            EXPECT_GT(inside, 120 * 120 / 20) << "the mesh covers a good share of its square";
            EXPECT_GT(changed, 120 * 120 / 100) << "and turns while the game is paused";
        } else {
            // An unknown mesh leaves the picture empty without stopping the rest of the drawing.
            EXPECT_EQ(inside, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The game binary

TEST(GameBinaryTest, ScreenshotsHeadlessWithoutADisplayAndExplainsAMissingOne) {
    using testing_support::GameRun;
    using testing_support::runGame;
    const auto png = testing_support::tempPath("shot.png");
    const testing_support::TempFiles cleanUp{png};
    // The display variables are removed from the child's environment, so the run also proves that
    // headless mode does not lean on a display that happens to be there.
    const GameRun shot = runGame("--headless --scene demo --screenshot " + png.string() + " --at 0.5", "-u DISPLAY -u WAYLAND_DISPLAY");
    ASSERT_EQ(shot.code, 0) << shot.out;
    std::ifstream in(png, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type at 4 bytes each.
    // Width and height follow at bytes 16 and 20, so 24 bytes are enough.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    ASSERT_TRUE(in) << "no picture at " << png;
    // The first signature byte is not a letter, so the comparison starts at the second.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(head.data()) + 1, 3), "PNG");
    // PNG stores numbers with the highest byte first. A width of 720 is the bytes 0, 0, 2, 208,
    // since 2 * 256 + 208 = 720.
    auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), 720);
    EXPECT_EQ(be32(20), 1280);

    // SDL_VIDEODRIVER goes too, since a driver named there could let SDL open a window without a
    // display.
    const GameRun window = runGame("--scene demo", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(window.code, 1);
    // The failure must be one line of output that points the player to --headless, not a pile of
    // messages.
    EXPECT_EQ(std::count(window.out.begin(), window.out.end(), '\n'), 1) << window.out;
    EXPECT_NE(window.out.find("--headless"), std::string::npos) << window.out;
}

}  // namespace
