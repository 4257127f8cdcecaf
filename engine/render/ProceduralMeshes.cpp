// The game's models, made in code: low-poly parts, flat-shaded by the drawing.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

namespace {

using B = MeshBuilder;
using V2 = glm::vec2;
using V3 = glm::vec3;
using Outline = std::vector<V2>;

const V3 kGlass{0.22f, 0.5f, 0.85f};
const V3 kGold{0.95f, 0.72f, 0.25f};

// An annular sector of the xz plane as a slab: ring pieces of fortresses and portals.
B::Points sector(float r0, float r1, float a0, float a1, float bottom, float top, float bevel) {
    auto at = [](float r, float a) { return V2(std::cos(a) * r, std::sin(a) * r); };
    // The corners run outward along a0 and back along a1, so the outline doesn't cross itself.
    // Both curved sides become straight chords: at radius 2.6 with 0.32 radians either side, as in
    // boss2, the middle of the outer edge lies at about 2.47. A round ring therefore needs many
    // sectors.
    return B::slab({at(r0, a0), at(r1, a0), at(r1, a1), at(r0, a1)}, bottom, top, bevel);
}

// Stretches about the origin, not about the part's own centre, so an off-centre part also moves: a
// ball centred at (0, 0.1, 1.1) scaled by (1.2, 0.6, 0.8) ends up centred at (0, 0.06, 0.88).
B::Points scaled(B::Points p, V3 s) {
    for (auto& q : p) q *= s;
    return p;
}

// Each loft station is a z position, a width, a bottom and a top. The ends have zero width and an
// edge 0.02 high; full width comes a quarter of the way back. With front 0.62 and back -0.15 the
// inner stations fall at 0.4275 and 0.004. Keep front larger than back so the stations stay in
// order. top is a height in the model, not above base, so top * 0.95 still has to exceed base.
B::Points canopy(float front, float back, float w, float base, float top) {
    return B::loft({{front, 0, base, base + 0.02f}, {front - 0.25f * (front - back), w, base, top},
                    {back + 0.2f * (front - back), w * 0.9f, base, top * 0.95f}, {back, 0, base, base + 0.02f}});
}

// Shows the pattern the other ships follow: set the colours, choose a tone before each part, add
// the part, then build. The nose points to +z and x runs across the wings. Parts given to mirrored
// are written for the positive x side only; those on the centre line go to hull.
Mesh fighter1() {
    B b;
    b.colours({0.82f, 0.85f, 0.92f}, {0.35f, 0.8f, 1.0f});
    b.tone(Tone::Body).hull(B::loft({{1.05f, 0, 0.02f, 0.06f}, {0.55f, 0.15f, -0.08f, 0.16f}, {-0.55f, 0.2f, -0.1f, 0.2f}, {-0.85f, 0.16f, -0.08f, 0.15f}}));
    b.tone(Tone::Trim).mirrored(B::slab({{0.08f, 0.35f}, {0.95f, -0.6f}, {0.92f, -0.82f}, {0.08f, -0.72f}}, -0.05f, 0.04f, 0.2f));
    b.tone(Tone::Paint, kGlass).hull(canopy(0.62f, -0.15f, 0.09f, 0.1f, 0.27f));
    // The tail ends at z -0.85 and this glow is centred at -0.87, so it has to move along with the
    // last loft station or it sinks into the hull or floats behind it.
    b.tone(Tone::Glow).hull(B::box({0, 0.03f, -0.87f}, {0.09f, 0.06f, 0.04f}));
    return b.build();
}

Mesh fighter2() {
    B b;
    b.colours({0.55f, 0.7f, 0.55f}, {1.0f, 0.6f, 0.25f});
    b.tone(Tone::Body).hull(B::loft({{0.95f, 0, 0.04f, 0.08f}, {0.55f, 0.2f, -0.1f, 0.18f}, {-0.2f, 0.22f, -0.1f, 0.2f}, {-0.45f, 0.12f, -0.06f, 0.12f}}));
    b.tone(Tone::Trim).hull(B::slab({{-1.0f, 0.05f}, {0.0f, 0.22f}, {1.0f, 0.05f}, {1.0f, -0.2f}, {-1.0f, -0.2f}}, -0.04f, 0.04f, 0.12f));
    // The booms, their fins and their glows all use x 0.55, and the tail plane below reaches 0.6
    // to span both booms. Moving the booms means changing all of these.
    b.tone(Tone::Body).mirrored(B::loft({{0.45f, 0, 0.0f, 0.06f}, {0.2f, 0.09f, -0.05f, 0.1f}, {-0.85f, 0.08f, -0.05f, 0.09f}, {-0.95f, 0.05f, -0.03f, 0.06f}}, {0.55f, 0, 0}));
    b.tone(Tone::Trim).hull(B::slab({{-0.6f, -0.78f}, {0.6f, -0.78f}, {0.6f, -0.93f}, {-0.6f, -0.93f}}, 0.02f, 0.08f, 0.1f));
    b.tone(Tone::Body).mirrored(B::box({0.55f, 0.2f, -0.82f}, {0.02f, 0.12f, 0.12f}));
    b.tone(Tone::Paint, kGlass).hull(canopy(0.62f, 0.0f, 0.1f, 0.12f, 0.28f));
    b.tone(Tone::Glow).mirrored(B::box({0.55f, 0.02f, -0.97f}, {0.06f, 0.05f, 0.03f}));
    b.tone(Tone::Glow).hull(B::box({0, 0.03f, -0.47f}, {0.08f, 0.05f, 0.03f}));
    return b.build();
}

Mesh fighter3() {
    B b;
    b.colours({0.85f, 0.3f, 0.25f}, {1.0f, 0.85f, 0.35f});
    b.tone(Tone::Body).hull(B::loft({{1.1f, 0, 0.02f, 0.06f}, {0.6f, 0.14f, -0.07f, 0.15f}, {-0.3f, 0.2f, -0.1f, 0.2f}, {-0.9f, 0.18f, -0.1f, 0.16f}}));
    b.tone(Tone::Trim).mirrored(B::slab({{0.12f, -0.55f}, {0.85f, 0.05f}, {0.98f, -0.05f}, {0.2f, -0.85f}}, -0.04f, 0.04f, 0.2f));
    b.tone(Tone::Body).mirrored(B::slab({{0.1f, 0.55f}, {0.42f, 0.38f}, {0.42f, 0.3f}, {0.1f, 0.32f}}, -0.02f, 0.04f, 0.2f));
    // The stripe starts at the wing's top, 0.04, and ends at 0.05. The 0.01 step keeps its upper
    // face out of the wing's plane, where the two would flicker.
    b.tone(Tone::Paint, {0.95f, 0.9f, 0.85f}).mirrored(B::slab({{0.55f, -0.22f}, {0.75f, -0.05f}, {0.8f, -0.12f}, {0.6f, -0.3f}}, 0.04f, 0.05f, 0.0f));
    b.tone(Tone::Trim).mirrored(B::box({0.18f, 0.22f, -0.75f}, {0.02f, 0.1f, 0.14f}));
    b.tone(Tone::Paint, kGlass).hull(canopy(0.7f, 0.05f, 0.09f, 0.1f, 0.26f));
    b.tone(Tone::Glow).mirrored(B::box({0.1f, 0.02f, -0.93f}, {0.06f, 0.06f, 0.03f}));
    return b.build();
}

Mesh fighter4() {
    B b;
    b.colours({0.88f, 0.88f, 0.9f}, {1.0f, 0.45f, 0.35f});
    b.tone(Tone::Body).hull(B::loft({{1.15f, 0, 0.03f, 0.05f}, {0.7f, 0.1f, -0.06f, 0.12f}, {-0.5f, 0.18f, -0.1f, 0.18f}, {-0.9f, 0.2f, -0.11f, 0.18f}}));
    b.tone(Tone::Body).mirrored(B::slab({{0.15f, -0.3f}, {1.0f, 0.05f}, {1.0f, -0.08f}, {0.15f, -0.55f}}, 0.06f, 0.1f, 0.1f));
    b.tone(Tone::Trim).mirrored(B::slab({{0.15f, -0.55f}, {1.0f, -0.95f}, {1.0f, -1.08f}, {0.15f, -0.8f}}, -0.1f, -0.06f, 0.1f));
    b.tone(Tone::Paint, {0.8f, 0.15f, 0.12f}).mirrored(B::slab({{0.45f, -0.28f}, {0.65f, -0.19f}, {0.65f, -0.26f}, {0.45f, -0.35f}}, 0.1f, 0.112f, 0.0f));
    b.tone(Tone::Trim).mirrored(B::tubeZ({1.0f, 0.1f, 0.12f}, 0.03f, 0.5f, 5));
    b.tone(Tone::Trim).mirrored(B::tubeZ({1.0f, -0.08f, -0.75f}, 0.03f, 0.5f, 5));
    b.tone(Tone::Paint, kGlass).hull(canopy(0.5f, -0.1f, 0.08f, 0.1f, 0.24f));
    b.tone(Tone::Glow).mirrored(B::box({0.2f, 0.0f, -0.92f}, {0.07f, 0.07f, 0.03f}));
    return b.build();
}

Mesh fighter5() {
    B b;
    b.colours({0.62f, 0.64f, 0.68f}, {1.0f, 0.55f, 0.2f});
    b.tone(Tone::Body).hull(B::loft({{0.9f, 0, 0.0f, 0.1f}, {0.6f, 0.3f, -0.12f, 0.2f}, {-0.5f, 0.38f, -0.14f, 0.24f}, {-0.85f, 0.3f, -0.12f, 0.2f}}));
    b.tone(Tone::Trim).mirrored(B::tubeZ({0.62f, 0.02f, -0.2f}, 0.18f, 1.3f, 8));
    // The intake's back station, 0.45, meets the front of the pod: the tube is centred at z -0.2
    // and 1.3 long, so it runs from 0.45 to -0.85. The glow tube at -0.87 then shows 0.05 behind
    // the pod.
    b.tone(Tone::Trim).mirrored(B::loft({{0.72f, 0, -0.01f, 0.05f}, {0.45f, 0.17f, -0.15f, 0.19f}}, {0.62f, 0, 0}));
    b.tone(Tone::Body).mirrored(B::slab({{0.3f, 0.1f}, {0.95f, -0.15f}, {0.95f, -0.45f}, {0.3f, -0.5f}}, -0.04f, 0.05f, 0.15f));
    b.tone(Tone::Trim).mirrored(B::slab({{0.95f, -0.25f}, {1.15f, -0.45f}, {1.15f, -0.55f}, {0.95f, -0.45f}}, -0.03f, 0.03f, 0.1f));
    b.tone(Tone::Trim).hull(B::tubeZ({0, 0.02f, 0.95f}, 0.05f, 0.3f, 6));
    b.tone(Tone::Paint, kGlass).hull(canopy(0.55f, 0.0f, 0.12f, 0.15f, 0.32f));
    b.tone(Tone::Glow).mirrored(B::tubeZ({0.62f, 0.02f, -0.87f}, 0.13f, 0.06f, 8));
    return b.build();
}

Mesh fighter6() {
    B b;
    b.colours({0.62f, 0.45f, 0.88f}, {1.0f, 0.4f, 0.8f});
    b.tone(Tone::Body).hull(B::loft({{0.8f, 0, 0.04f, 0.08f}, {0.45f, 0.18f, -0.08f, 0.18f}, {-0.4f, 0.2f, -0.1f, 0.18f}, {-0.7f, 0.1f, -0.06f, 0.1f}}));
    // A hull can't bend inward, so the hooked wing is three pieces that share edges: (0.55, -0.25)
    // to (0.55, -0.5), then (0.85, -0.1) to (0.95, -0.3). Move both copies of a shared corner
    // together or a gap opens.
    b.tone(Tone::Trim).mirrored(B::slab({{0.15f, 0.05f}, {0.55f, -0.25f}, {0.55f, -0.5f}, {0.15f, -0.4f}}, -0.04f, 0.04f, 0.15f));
    b.tone(Tone::Body).mirrored(B::slab({{0.55f, -0.25f}, {0.85f, -0.1f}, {0.95f, -0.3f}, {0.55f, -0.5f}}, -0.04f, 0.04f, 0.15f));
    b.tone(Tone::Trim).mirrored(B::slab({{0.85f, -0.1f}, {0.95f, 0.5f}, {1.05f, 0.45f}, {0.95f, -0.3f}}, -0.04f, 0.04f, 0.15f));
    b.tone(Tone::Glow).mirrored(B::box({0.99f, 0.05f, 0.45f}, {0.04f, 0.04f, 0.06f}));
    b.tone(Tone::Paint, kGlass).hull(canopy(0.55f, -0.05f, 0.1f, 0.12f, 0.27f));
    b.tone(Tone::Glow).hull(B::box({0, 0.03f, -0.72f}, {0.09f, 0.05f, 0.03f}));
    return b.build();
}

Mesh fighter7() {
    B b;
    b.colours({0.92f, 0.78f, 0.3f}, {0.35f, 0.9f, 1.0f});
    b.tone(Tone::Body).hull(B::loft({{1.35f, 0, 0.02f, 0.04f}, {0.8f, 0.08f, -0.05f, 0.1f}, {-0.2f, 0.15f, -0.08f, 0.16f}, {-0.95f, 0.17f, -0.09f, 0.15f}}));
    b.tone(Tone::Trim).mirrored(B::slab({{0.1f, -0.1f}, {0.75f, -0.8f}, {0.7f, -0.95f}, {0.1f, -0.9f}}, -0.04f, 0.04f, 0.2f));
    b.tone(Tone::Body).mirrored(B::slab({{0.05f, 0.65f}, {0.35f, 0.45f}, {0.35f, 0.38f}, {0.05f, 0.45f}}, -0.02f, 0.03f, 0.2f));
    b.tone(Tone::Trim).mirrored(B::box({0.2f, 0.0f, 0.0f}, {0.07f, 0.07f, 0.3f}));
    b.tone(Tone::Body).hull(B::box({0, 0.25f, -0.7f}, {0.02f, 0.1f, 0.18f}));
    b.tone(Tone::Paint, kGlass).hull(canopy(0.75f, 0.2f, 0.07f, 0.07f, 0.2f));
    b.tone(Tone::Glow).hull(B::box({0, 0.03f, -0.97f}, {0.1f, 0.06f, 0.03f}));
    return b.build();
}

Mesh fighter8() {
    B b;
    b.colours({0.3f, 0.33f, 0.42f}, {0.6f, 0.4f, 1.0f});
    // The notched trailing edge needs two hulls a side, joined along (0, 0.75) to (0.55, -0.3).
    // One hull over the whole wing would fill the notch straight across at z -0.55.
    b.tone(Tone::Body).mirrored(B::slab({{0.0f, 0.75f}, {1.1f, -0.35f}, {1.05f, -0.55f}, {0.55f, -0.3f}}, -0.04f, 0.08f, 0.25f));
    b.tone(Tone::Body).mirrored(B::slab({{0.0f, 0.75f}, {0.55f, -0.3f}, {0.0f, -0.15f}}, -0.04f, 0.08f, 0.25f));
    b.tone(Tone::Trim).hull(B::loft({{0.6f, 0, 0.05f, 0.1f}, {0.2f, 0.22f, -0.06f, 0.18f}, {-0.25f, 0.2f, -0.06f, 0.14f}}));
    b.tone(Tone::Paint, {0.45f, 0.3f, 0.8f}).mirrored(B::slab({{0.75f, -0.12f}, {1.02f, -0.4f}, {0.98f, -0.46f}, {0.72f, -0.2f}}, 0.065f, 0.075f, 0.0f));
    b.tone(Tone::Paint, kGlass).hull(canopy(0.45f, 0.05f, 0.08f, 0.12f, 0.22f));
    b.tone(Tone::Glow).mirrored(B::box({0.25f, 0.03f, -0.22f}, {0.09f, 0.03f, 0.03f}));
    return b.build();
}

Mesh fighter9() {
    B b;
    b.colours({0.24f, 0.24f, 0.3f}, {0.55f, 0.95f, 1.0f});
    b.tone(Tone::Body).hull(B::loft({{1.25f, 0, 0.02f, 0.06f}, {0.8f, 0.18f, -0.08f, 0.18f}, {0.0f, 0.28f, -0.12f, 0.26f}, {-0.8f, 0.3f, -0.14f, 0.24f}, {-1.0f, 0.22f, -0.1f, 0.18f}}));
    b.tone(Tone::Body).mirrored(B::slab({{0.2f, 0.35f}, {1.2f, -0.45f}, {1.2f, -0.75f}, {0.2f, -0.7f}}, -0.05f, 0.05f, 0.15f));
    b.tone(Tone::Paint, kGold).mirrored(B::slab({{0.25f, 0.05f}, {0.85f, -0.4f}, {0.85f, -0.5f}, {0.25f, -0.45f}}, 0.06f, 0.1f, 0.2f));
    b.tone(Tone::Trim).mirrored(B::tubeZ({1.2f, 0.0f, -0.55f}, 0.07f, 0.7f, 6));
    b.tone(Tone::Glow).mirrored(B::box({1.2f, 0.0f, -0.92f}, {0.05f, 0.05f, 0.03f}));
    b.tone(Tone::Trim).mirrored(B::tubeZ({0.42f, 0.0f, -0.5f}, 0.13f, 1.0f, 8));
    b.tone(Tone::Glow).mirrored(B::tubeZ({0.42f, 0.0f, -1.02f}, 0.1f, 0.05f, 8));
    b.tone(Tone::Glow).hull(B::box({0, 0.05f, -1.02f}, {0.1f, 0.08f, 0.03f}));
    b.tone(Tone::Glow).hull(B::box({0, 0.28f, -0.35f}, {0.03f, 0.02f, 0.4f}));
    b.tone(Tone::Paint, kGold).mirrored(B::slab({{0.1f, 0.85f}, {0.5f, 0.6f}, {0.5f, 0.52f}, {0.1f, 0.62f}}, -0.02f, 0.04f, 0.2f));
    b.tone(Tone::Paint, {0.15f, 0.5f, 0.7f}).hull(canopy(0.8f, 0.15f, 0.1f, 0.16f, 0.32f));
    // The parts above are in unscaled units. After this the wing corners at x 1.2 lie at 1.68 and
    // the nose at z 1.75, so the numbers in the lists don't compare directly with the other
    // fighters.
    b.scale(1.4f);
    return b.build();
}

Mesh enemy1() {
    B b;
    b.colours({0.8f, 0.25f, 0.3f}, {1.0f, 0.9f, 0.3f});
    b.tone(Tone::Body).hull(scaled(B::ball({0, 0, 0}, 0.45f, 1), {1.0f, 0.55f, 1.2f}));
    b.tone(Tone::Trim).hull(B::ball({0, 0.05f, 0.55f}, 0.25f, 0));
    b.tone(Tone::Trim).mirrored(B::slab({{0.12f, 0.6f}, {0.35f, 0.95f}, {0.3f, 1.0f}, {0.08f, 0.7f}}, -0.03f, 0.05f, 0.1f));
    b.tone(Tone::Body).mirrored(B::slab({{0.3f, 0.2f}, {1.0f, 0.45f}, {1.05f, 0.1f}, {0.35f, -0.35f}}, -0.02f, 0.06f, 0.2f));
    b.tone(Tone::Paint, {0.95f, 0.85f, 0.4f}).mirrored(B::slab({{0.55f, 0.2f}, {0.9f, 0.36f}, {0.92f, 0.26f}, {0.58f, 0.08f}}, 0.06f, 0.07f, 0.0f));
    b.tone(Tone::Glow).mirrored(B::box({0.12f, 0.18f, 0.68f}, {0.05f, 0.04f, 0.04f}));
    b.tone(Tone::Glow).hull(B::box({0, 0.0f, -0.55f}, {0.1f, 0.05f, 0.03f}));
    // The enemies and bosses are laid out nose to +z like the fighters and turned only here, after
    // the last part, so front and back in the lists are the reverse of the finished mesh.
    b.turnAround();
    return b.build();
}

Mesh enemy2() {
    B b;
    b.colours({0.55f, 0.6f, 0.7f}, {0.3f, 1.0f, 0.5f});
    // The three stacked tubes go into one point set, so a single hull wraps them and slopes from
    // the 0.95 rim to the 0.6 and 0.55 discs. Separate hulls would show steps.
    B::Points disc = B::tubeY({0, 0, 0}, 0.95f, 0.12f, 16);
    for (auto q : B::tubeY({0, -0.1f, 0}, 0.6f, 0.1f, 16)) disc.push_back(q);
    for (auto q : B::tubeY({0, 0.12f, 0}, 0.55f, 0.06f, 16)) disc.push_back(q);
    b.tone(Tone::Body).hull(disc);
    b.tone(Tone::Paint, {0.25f, 0.6f, 0.5f}).hull(scaled(B::ball({0, 0.0f, 0}, 0.38f, 1), {1.0f, 0.9f, 1.0f}));
    for (int k = 0; k < 8; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 8.0f;
        b.tone(Tone::Glow).hull(B::box({std::cos(a) * 0.8f, 0.08f, std::sin(a) * 0.8f}, {0.05f, 0.03f, 0.05f}));
    }
    b.turnAround();
    return b.build();
}

Mesh enemy3() {
    B b;
    b.colours({0.45f, 0.42f, 0.5f}, {1.0f, 0.35f, 0.2f});
    b.tone(Tone::Body).hull(B::loft({{0.9f, 0.25f, -0.05f, 0.15f}, {0.5f, 0.45f, -0.12f, 0.26f}, {-0.6f, 0.55f, -0.14f, 0.28f}, {-0.9f, 0.4f, -0.1f, 0.2f}}));
    b.tone(Tone::Trim).mirrored(B::slab({{0.45f, 0.4f}, {0.85f, 0.2f}, {0.85f, -0.6f}, {0.5f, -0.75f}}, -0.08f, 0.12f, 0.15f));
    b.tone(Tone::Trim).mirrored(B::tubeZ({0.28f, 0.15f, 0.9f}, 0.06f, 0.6f, 6));
    b.tone(Tone::Body).hull(B::box({0, 0.32f, -0.3f}, {0.18f, 0.06f, 0.2f}));
    b.tone(Tone::Paint, {0.85f, 0.25f, 0.15f}).hull(B::box({0, 0.285f, 0.25f}, {0.22f, 0.006f, 0.06f}));
    b.tone(Tone::Glow).hull(B::box({0, 0.37f, -0.12f}, {0.12f, 0.02f, 0.02f}));
    for (float x : {-0.3f, 0.0f, 0.3f}) b.tone(Tone::Glow).hull(B::box({x, 0.05f, -0.92f}, {0.08f, 0.06f, 0.03f}));
    b.turnAround();
    return b.build();
}

Mesh enemy4() {
    B b;
    b.colours({0.32f, 0.32f, 0.38f}, {1.0f, 0.25f, 0.25f});
    b.tone(Tone::Body).hull(B::loft({{1.0f, 0, 0.02f, 0.05f}, {0.4f, 0.14f, -0.07f, 0.14f}, {-0.7f, 0.16f, -0.08f, 0.12f}}));
    b.tone(Tone::Trim).mirrored(B::slab({{0.1f, 0.3f}, {0.9f, -0.9f}, {0.8f, -0.95f}, {0.1f, -0.5f}}, -0.03f, 0.04f, 0.2f));
    b.tone(Tone::Body).mirrored(B::slab({{0.15f, 0.2f}, {0.45f, 0.85f}, {0.4f, 0.9f}, {0.12f, 0.4f}}, -0.02f, 0.05f, 0.2f));
    b.tone(Tone::Paint, {0.75f, 0.15f, 0.15f}).mirrored(B::slab({{0.4f, -0.25f}, {0.7f, -0.68f}, {0.64f, -0.7f}, {0.36f, -0.32f}}, 0.04f, 0.05f, 0.0f));
    b.tone(Tone::Glow).hull(B::box({0, 0.15f, 0.45f}, {0.05f, 0.03f, 0.08f}));
    b.tone(Tone::Glow).hull(B::box({0, 0.03f, -0.72f}, {0.08f, 0.05f, 0.03f}));
    b.turnAround();
    return b.build();
}

Mesh boss1() {
    B b;
    b.colours({0.5f, 0.5f, 0.58f}, {1.0f, 0.4f, 0.25f});
    b.tone(Tone::Body).hull(B::slab({{0, 2.4f}, {2.8f, -1.6f}, {2.6f, -2.0f}, {-2.6f, -2.0f}, {-2.8f, -1.6f}}, -0.3f, 0.3f, 0.12f));
    b.tone(Tone::Trim).hull(B::slab({{0, 1.6f}, {1.6f, -1.2f}, {1.4f, -1.7f}, {-1.4f, -1.7f}, {-1.6f, -1.2f}}, 0.3f, 0.55f, 0.15f));
    b.tone(Tone::Body).hull(B::loft({{0.4f, 0, 0.5f, 0.6f}, {0.0f, 0.4f, 0.5f, 0.85f}, {-1.0f, 0.5f, 0.5f, 0.9f}, {-1.4f, 0.4f, 0.5f, 0.8f}}));
    b.tone(Tone::Glow).hull(B::box({0, 0.89f, -0.3f}, {0.3f, 0.02f, 0.05f}));
    b.tone(Tone::Trim).mirrored(B::tubeY({1.0f, 0.4f, 0.0f}, 0.25f, 0.25f, 8));
    // Each barrel starts inside its turret: this one runs from z 0.1 to 0.8, and the turret has
    // radius 0.25 around z 0. The outer pair likewise starts at -0.8, inside a turret whose front
    // is at -0.7.
    b.tone(Tone::Body).mirrored(B::tubeZ({1.0f, 0.5f, 0.45f}, 0.06f, 0.7f, 6));
    b.tone(Tone::Trim).mirrored(B::tubeY({1.8f, 0.35f, -0.9f}, 0.2f, 0.2f, 8));
    b.tone(Tone::Body).mirrored(B::tubeZ({1.8f, 0.42f, -0.5f}, 0.05f, 0.6f, 6));
    b.tone(Tone::Paint, {0.8f, 0.3f, 0.2f}).mirrored(B::slab({{1.8f, -0.6f}, {2.3f, -1.3f}, {2.2f, -1.4f}, {1.7f, -0.7f}}, 0.3f, 0.31f, 0.0f));
    b.tone(Tone::Paint, {0.8f, 0.3f, 0.2f}).hull(B::slab({{-0.25f, 2.0f}, {0.25f, 2.0f}, {0.45f, 1.6f}, {-0.45f, 1.6f}}, 0.28f, 0.3f, 0.0f));
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}) b.tone(Tone::Glow).hull(B::box({x, 0.0f, -2.0f}, {0.25f, 0.15f, 0.05f}));
    b.turnAround();
    return b.build();
}

Mesh boss2() {
    B b;
    b.colours({0.45f, 0.5f, 0.55f}, {0.4f, 0.8f, 1.0f});
    b.tone(Tone::Glow).hull(B::ball({0, 0, 0}, 0.9f, 2));
    b.tone(Tone::Trim).hull(B::tubeY({0, -0.3f, 0}, 1.2f, 0.3f, 12));
    const float step = glm::two_pi<float>() / 8.0f;
    for (int k = 0; k < 8; ++k) {
        const float a = step * static_cast<float>(k);
        // Sectors are centred 0.785 radians apart and are 0.64 wide, which leaves gaps of about
        // 0.145. Tones alternate with k, and eight is even, so no two alike meet where the ring
        // closes.
        b.tone(k % 2 ? Tone::Trim : Tone::Body).hull(sector(1.8f, 2.6f, a - 0.32f, a + 0.32f, -0.3f, 0.35f, 0.2f));
        b.tone(Tone::Glow).hull(B::box({std::cos(a) * 2.2f, 0.36f, std::sin(a) * 2.2f}, {0.08f, 0.02f, 0.08f}));
        // Even k adds a spoke and odd k an outer post, four of each. The spoke runs from the
        // core's radius, 0.9, to 1.85, just past the sectors' inner corners at 1.8, so the ring is
        // visibly joined to the core.
        if (k % 2 == 0) b.tone(Tone::Trim).hull(sector(0.9f, 1.85f, a - 0.08f, a + 0.08f, -0.1f, 0.1f, 0.0f));
        else b.tone(Tone::Body).hull(B::tubeY({std::cos(a) * 2.75f, 0.1f, std::sin(a) * 2.75f}, 0.18f, 0.3f, 6));
    }
    b.turnAround();
    return b.halo(3.2f).build();
}

Mesh boss3() {
    B b;
    b.colours({0.7f, 0.35f, 0.2f}, {1.0f, 0.85f, 0.2f});
    b.tone(Tone::Body).hull(scaled(B::ball({0, 0, 0}, 1.4f, 1), {1.2f, 0.45f, 1.0f}));
    b.tone(Tone::Trim).hull(scaled(B::ball({0, 0.1f, 1.1f}, 0.6f, 1), {1.2f, 0.6f, 0.8f}));
    b.tone(Tone::Trim).mirrored(B::slab({{0.9f, 0.6f}, {1.9f, 1.3f}, {1.8f, 1.5f}, {0.8f, 0.9f}}, -0.15f, 0.15f, 0.1f));
    // Two separate hulls form the claw, so the space between its fingers stays open. Both start
    // around the arm's end, near x 1.8 and z 1.4.
    b.tone(Tone::Body).mirrored(B::slab({{1.7f, 1.3f}, {2.3f, 2.4f}, {2.1f, 2.5f}, {1.6f, 1.6f}}, -0.15f, 0.2f, 0.15f));
    b.tone(Tone::Body).mirrored(B::slab({{1.9f, 1.3f}, {2.6f, 1.9f}, {2.55f, 2.1f}, {2.0f, 1.6f}}, -0.15f, 0.15f, 0.15f));
    for (float z : {0.3f, -0.3f, -0.9f})
        b.tone(Tone::Trim).mirrored(B::slab({{1.1f, z}, {2.1f, z - 0.5f}, {2.05f, z - 0.65f}, {1.05f, z - 0.2f}}, -0.1f, 0.05f, 0.1f));
    b.tone(Tone::Paint, {0.9f, 0.6f, 0.3f}).hull(scaled(B::ball({0, 0.2f, -0.2f}, 0.9f, 1), {1.1f, 0.4f, 0.9f}));
    b.tone(Tone::Glow).mirrored(B::box({0.3f, 0.42f, 1.35f}, {0.1f, 0.08f, 0.08f}));
    b.tone(Tone::Glow).hull(B::ball({0, 0.5f, -0.25f}, 0.28f, 0));
    b.turnAround();
    return b.build();
}

Mesh bomber() {
    B b;
    b.colours({0.6f, 0.7f, 0.8f}, {0.4f, 0.8f, 1.0f});
    b.tone(Tone::Body).hull(B::loft({{1.0f, 0, 0.0f, 0.1f}, {0.5f, 0.25f, -0.1f, 0.22f}, {-0.6f, 0.25f, -0.1f, 0.2f}, {-0.8f, 0.15f, -0.06f, 0.12f}}));
    b.tone(Tone::Trim).hull(B::slab({{-1.3f, -0.1f}, {0.0f, 0.4f}, {1.3f, -0.1f}, {1.25f, -0.4f}, {-1.25f, -0.4f}}, -0.05f, 0.05f, 0.1f));
    // Two pods a side make four with the mirrored copies. Each pod runs from z 0.2 to -0.4, and
    // its glow, centred at -0.42 and 0.04 long, begins just where it ends.
    for (float x : {0.45f, 0.9f}) {
        b.tone(Tone::Body).mirrored(B::tubeZ({x, -0.05f, -0.1f}, 0.09f, 0.6f, 6));
        b.tone(Tone::Glow).mirrored(B::tubeZ({x, -0.05f, -0.42f}, 0.07f, 0.04f, 6));
    }
    b.tone(Tone::Paint, kGlass).hull(canopy(0.75f, 0.3f, 0.12f, 0.14f, 0.3f));
    // Without turnAround the bomber keeps the fighters' heading.
    return b.build();
}

Mesh bullet() {
    B b;
    b.colours({1.0f, 0.85f, 0.45f}, {1.0f, 0.75f, 0.35f});
    b.tone(Tone::Body).hull(B::loft({{0.35f, 0, 0, 0}, {0.12f, 0.08f, -0.05f, 0.05f}, {-0.12f, 0.08f, -0.05f, 0.05f}, {-0.35f, 0, 0, 0}}));
    return b.unlit().halo(0.35f).build();
}

Mesh rocket() {
    B b;
    b.colours({0.85f, 0.85f, 0.88f}, {1.0f, 0.6f, 0.2f});
    b.tone(Tone::Body).hull(B::tubeZ({0, 0, -0.05f}, 0.07f, 0.55f, 6));
    // The cone's base at z 0.22 lies just inside the tube, which ends at 0.225, and at 0.075 it is
    // a little wider than the tube's 0.07, so the joint is covered.
    b.tone(Tone::Paint, {0.85f, 0.2f, 0.15f}).hull(B::loft({{0.42f, 0, 0, 0}, {0.22f, 0.075f, -0.065f, 0.065f}}));
    b.tone(Tone::Trim).mirrored(B::slab({{0.05f, -0.12f}, {0.18f, -0.3f}, {0.18f, -0.36f}, {0.05f, -0.3f}}, -0.012f, 0.012f, 0.0f));
    b.tone(Tone::Glow).hull(B::box({0, 0, -0.35f}, {0.05f, 0.05f, 0.03f}));
    return b.build();
}

Mesh mine() {
    B b;
    b.colours({0.62f, 0.62f, 0.68f}, {1.0f, 0.2f, 0.15f});
    b.tone(Tone::Trim).hull(B::ball({0, 0, 0}, 0.32f, 1));
    for (int k = 0; k < 8; ++k) {
        // The half step puts the first spike at 22.5 degrees, so no spike lies along x or z.
        const float a = glm::two_pi<float>() * (static_cast<float>(k) + 0.5f) / 8.0f;
        // side is d turned a quarter turn in the xz plane, so it has unit length too, and the four
        // offsets below make a 0.14 square across the spike. The corners lie about 0.24 from the
        // centre, inside the 0.32 ball, so the base is hidden and the tip at 0.6 sticks out.
        const V3 d(std::cos(a), 0.0f, std::sin(a)), side(-d.z, 0.0f, d.x);
        B::Points spike{d * 0.6f};
        for (V3 o : {side * 0.07f + V3(0, 0.07f, 0), side * 0.07f - V3(0, 0.07f, 0), -side * 0.07f + V3(0, 0.07f, 0), -side * 0.07f - V3(0, 0.07f, 0)})
            spike.push_back(d * 0.22f + o);
        b.tone(Tone::Body).hull(spike);
    }
    b.tone(Tone::Body).hull({{0, 0.5f, 0}, {0.07f, 0.2f, 0.07f}, {-0.07f, 0.2f, 0.07f}, {0.07f, 0.2f, -0.07f}, {-0.07f, 0.2f, -0.07f}});
    b.tone(Tone::Glow).hull(B::tubeY({0, 0, 0}, 0.31f, 0.07f, 12));
    return b.halo(0.6f).build();
}

Mesh drone() {
    B b;
    b.colours({0.7f, 0.72f, 0.78f}, {0.3f, 0.9f, 1.0f});
    B::Points body = B::tubeY({0, 0, 0}, 0.3f, 0.1f, 10);
    for (auto q : B::tubeY({0, 0.08f, 0}, 0.18f, 0.08f, 10)) body.push_back(q);
    b.tone(Tone::Body).hull(body);
    for (int k = 0; k < 4; ++k) {
        const float a = glm::half_pi<float>() * static_cast<float>(k) + glm::quarter_pi<float>();
        b.tone(Tone::Trim).hull(sector(0.2f, 0.42f, a - 0.09f, a + 0.09f, -0.03f, 0.03f, 0.0f));
        // The ring lies at height 0.05, above the arm's top at 0.03, and overlaps the arm's end:
        // it reaches in to 0.48 - 0.19 = 0.29 while the arm goes out to 0.42.
        b.tone(Tone::Trim).annulus({std::cos(a) * 0.48f, 0.05f, std::sin(a) * 0.48f}, 0.12f, 0.19f, 10);
        b.tone(Tone::Body).hull(B::tubeY({std::cos(a) * 0.48f, 0.02f, std::sin(a) * 0.48f}, 0.05f, 0.08f, 6));
    }
    b.tone(Tone::Glow).hull(B::box({0, 0.05f, 0.27f}, {0.07f, 0.03f, 0.04f}));
    return b.build();
}

Mesh beam() {
    B b;
    b.colours({0.45f, 0.8f, 1.0f}, {1.0f, 1.0f, 1.0f});
    // Centred half a unit ahead of the origin, so the beam lies in front of its object's position.
    // Scaling z lengthens it and moves the centre along: at z scale 10 the centre is 5 units
    // ahead.
    b.tone(Tone::Body).hull(B::box({0, 0, 0.5f}, {0.15f, 0.05f, 0.5f}));
    b.tone(Tone::Glow).hull(B::box({0, 0.06f, 0.5f}, {0.06f, 0.02f, 0.5f}));
    return b.unlit().build();
}

Mesh pickupBonus() {
    B b;
    b.colours({0.3f, 0.9f, 0.45f}, {0.45f, 1.0f, 0.55f});
    b.tone(Tone::Body).hull({{0.4f, 0, 0}, {-0.4f, 0, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}, {0, 0.35f, 0}, {0, -0.35f, 0}});
    b.tone(Tone::Glow).annulus({0, 0, 0}, 0.55f, 0.62f, 20);
    return b.halo(0.9f).build();
}

Mesh pickupShield() {
    B b;
    b.colours({0.35f, 0.65f, 1.0f}, {0.5f, 0.8f, 1.0f});
    b.tone(Tone::Trim).hull(B::tubeY({0, 0, 0}, 0.45f, 0.1f, 6));
    b.tone(Tone::Body).hull(B::tubeY({0, 0.05f, 0}, 0.3f, 0.2f, 6));
    b.tone(Tone::Glow).hull(B::box({0, 0.16f, 0}, {0.04f, 0.01f, 0.16f}));
    b.tone(Tone::Glow).hull(B::box({0, 0.16f, 0}, {0.12f, 0.01f, 0.04f}));
    return b.halo(0.9f).build();
}

Mesh pickupWeapon() {
    B b;
    b.colours({1.0f, 0.6f, 0.2f}, {1.0f, 0.8f, 0.4f});
    // Two thin diamonds crossed at right angles give a four-pointed star. Both in one hull would
    // fill the notches between the points and leave a plain square.
    b.tone(Tone::Body).hull(B::slab({{0, 0.6f}, {0.15f, 0}, {0, -0.6f}, {-0.15f, 0}}, -0.05f, 0.15f, 0.9f));
    b.tone(Tone::Body).hull(B::slab({{0.6f, 0}, {0, 0.15f}, {-0.6f, 0}, {0, -0.15f}}, -0.05f, 0.15f, 0.9f));
    b.tone(Tone::Glow).hull(B::ball({0, 0.12f, 0}, 0.1f, 0));
    return b.halo(0.9f).build();
}

Mesh coin() {
    B b;
    b.colours({1.0f, 0.8f, 0.25f}, {1.0f, 0.9f, 0.5f});
    b.tone(Tone::Body).hull(B::tubeY({0, 0, 0}, 0.35f, 0.08f, 12));
    // Shifted up by 0.02, the inner disc runs from -0.03 to 0.07 against the outer one's -0.04 to
    // 0.04, so it stands out on top and stays hidden underneath.
    b.tone(Tone::Trim).hull(B::tubeY({0, 0.02f, 0}, 0.22f, 0.1f, 12));
    return b.halo(0.5f).build();
}

Mesh station() {
    B b;
    b.colours({0.7f, 0.72f, 0.78f}, {0.4f, 0.9f, 1.0f});
    b.tone(Tone::Body).hull(B::tubeY({0, 0, 0}, 0.35f, 0.35f, 8));
    for (int k = 0; k < 8; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 8.0f;
        b.tone(k % 2 ? Tone::Trim : Tone::Body).hull(sector(0.85f, 1.1f, a - 0.34f, a + 0.34f, -0.08f, 0.08f, 0.1f));
        if (k % 2 == 0) b.tone(Tone::Trim).hull(sector(0.3f, 0.9f, a - 0.05f, a + 0.05f, -0.03f, 0.03f, 0.0f));
    }
    b.tone(Tone::Paint, {0.15f, 0.25f, 0.6f}).mirrored(B::slab({{1.15f, 0.25f}, {1.7f, 0.25f}, {1.7f, -0.25f}, {1.15f, -0.25f}}, -0.02f, 0.02f, 0.0f));
    b.tone(Tone::Glow).hull(B::tubeY({0, 0.2f, 0}, 0.15f, 0.04f, 8));
    return b.build();
}

// A cheap smooth noise from sines, enough to give a planet continents.
float continents(V3 p) {
    // Each line adds finer waves at half the strength of the one before, so the sum stays within
    // -1.75 and 1.75; the thresholds in planet are set against that range. With no random input
    // the continents are the same on every build.
    return std::sin(4.7f * p.x + 1.3f) * std::sin(4.1f * p.y + 0.4f) * std::sin(5.0f * p.z + 2.1f) +
           0.5f * std::sin(9.5f * p.x + 3.0f * p.z + 0.7f) * std::sin(8.6f * p.y - 1.7f * p.x + 1.9f) +
           0.25f * std::sin(16.0f * p.z + 4.5f * p.y) * std::sin(18.0f * p.x - 0.5f);
}

Mesh planet() {
    B b;
    b.colours({0.2f, 0.45f, 0.9f}, {0.45f, 0.7f, 1.0f});
    b.tone(Tone::Body).hull(B::ball({0, 0, 0}, 1.0f, 3));
    b.paint(0, [](V3 c, V3, Tone& tone, V3& tint) {
        // A flat triangle's centre lies inside the sphere. Normalizing moves it out to the
        // surface, so the noise and the pole test both work on a unit direction.
        const V3 p = glm::normalize(c);
        const float n = continents(p);
        // Tested before the land, so ice covers any continent there. The noise makes the edge
        // ragged: at n = 1 the cap starts at 0.93, at n = -1 at 0.83.
        if (std::abs(p.x) > 0.88f + 0.05f * n) {  // poles left and right: the top faces the camera
            tone = Tone::Paint;
            tint = {0.92f, 0.95f, 1.0f};
        } else if (n > 0.75f) {
            tone = Tone::Paint;
            tint = {0.5f, 0.43f, 0.3f};
        } else if (n > 0.1f) {
            tone = Tone::Paint;
            tint = V3(0.22f, 0.55f, 0.2f) * (0.9f + 0.2f * n);
        } else {
            // Sea keeps the Body tone, so this is a grey factor on the blue set above rather than
            // a colour of its own: n = -1 gives 0.8, a darker blue.
            tint = V3(0.92f + 0.12f * n);
        }
    });
    return b.halo(1.15f, 0.85f).build();
}

Mesh blackhole() {
    B b;
    b.colours({0.02f, 0.02f, 0.03f}, {1.0f, 0.55f, 0.2f});
    b.tone(Tone::Paint, {0.0f, 0.0f, 0.0f}).hull(B::ball({0, 0, 0}, 0.5f, 2));
    // Five radii bound four rings, each ring's outer edge being the next one's inner edge. A new
    // ring needs a radius, a tint and a higher loop limit.
    const float rings[] = {0.55f, 0.72f, 0.92f, 1.15f, 1.4f};
    const V3 tints[] = {{1.0f, 1.0f, 0.9f}, {1.0f, 0.8f, 0.5f}, {0.9f, 0.45f, 0.35f}, {0.55f, 0.22f, 0.5f}};
    for (int r = 0; r < 4; ++r) {
        // Taken before the ring is added, so the paint call below recolours the new triangles and
        // leaves the core and the earlier rings alone.
        const std::size_t first = b.triangleCount();
        b.tone(Tone::Glow, tints[r]).annulus({0, -0.02f * static_cast<float>(r), 0}, rings[r], rings[r + 1], 24);
        int k = 0;
        // k restarts for each ring and counts its triangles, taken in twos. In ring 0 triangles 0
        // and 1 are darkened, 2 to 5 are not, and 6 and 7 are again; adding r shifts the pattern
        // by one pair per ring, which gives it a twist.
        b.paint(first, [&k, r](V3, V3, Tone&, V3& tint) {
            // Alternate pairs of segments so the disc's spin shows.
            if (((k++ / 2) + r) % 3 == 0) tint *= 0.78f;
        });
    }
    return b.halo(2.2f).build();
}

Mesh portal() {
    B b;
    b.colours({0.3f, 0.8f, 1.0f}, {0.35f, 0.85f, 1.0f});
    const int pieces = 16;
    const float step = glm::two_pi<float>() / static_cast<float>(pieces);
    for (int k = 0; k < pieces; ++k) {
        const float a = step * static_cast<float>(k);
        // Each piece spans exactly one step, half to each side, so neighbours meet edge to edge,
        // unlike the gapped rings of boss2 and station.
        b.tone(k % 2 ? Tone::Trim : Tone::Body).hull(sector(0.82f, 1.05f, a - step * 0.5f, a + step * 0.5f, -0.05f, 0.12f, 0.15f));
    }
    const float rings[] = {0.1f, 0.35f, 0.6f, 0.84f};
    const V3 tints[] = {{0.95f, 1.0f, 1.0f}, {0.55f, 0.8f, 1.0f}, {0.3f, 0.45f, 0.95f}};
    for (int r = 0; r < 3; ++r) {
        const std::size_t first = b.triangleCount();
        b.tone(Tone::Glow, tints[r]).annulus({0, -0.05f, 0}, rings[r], rings[r + 1], 24);
        int k = 0;
        b.paint(first, [&k, r](V3, V3, Tone&, V3& tint) {
            // Every other pair of triangles is darkened, and r flips which, so neighbouring rings
            // form a checkerboard.
            if (((k++ / 2) + r) % 2 == 0) tint *= 0.55f;
        });
    }
    // Radius 0.12 covers the hole of radius 0.1 that the innermost ring leaves.
    b.tone(Tone::Glow, V3(1.0f)).hull(B::tubeY({0, -0.05f, 0}, 0.12f, 0.02f, 8));
    return b.halo(1.5f).build();
}

// Noise, stretch and shading all derive from the variant. The sine and cosine keep both widths
// between 0.82 and 1.18: variant 0 gets 1 and 1.18, variant 1 about 1.13 and 0.98.
Mesh rock(unsigned variant) {
    B b;
    b.colours({0.56f, 0.5f, 0.45f}, {1.0f, 0.5f, 0.2f});
    const float sx = 1.0f + 0.18f * std::sin(static_cast<float>(variant) * 2.3f);
    const float sz = 1.0f + 0.18f * std::cos(static_cast<float>(variant) * 1.7f);
    b.tone(Tone::Body).hull(scaled(B::ball({0, 0, 0}, 1.0f, 1, 0.3f, variant + 11u), {sx, 0.85f, sz}));
    unsigned k = variant * 7u;
    b.paint(0, [&k](V3, V3, Tone& tone, V3& tint) {
        ++k;
        // k picks one of seven shades from 0.85 to 1.15, and since the start value is a multiple
        // of 7 that sequence is alike in every variant. The Trim test below holds when k is a
        // multiple of 11, so there the start value matters: the 11th triangle is the first hit in
        // variant 0, the 4th in variant 1.
        tint = V3(0.85f + 0.05f * static_cast<float>(k * 37u % 7u));
        if (k * 53u % 11u == 0u) tone = Tone::Trim;
    });
    return b.build();
}

Mesh cube() {
    B b;
    b.colours(V3(0.8f), V3(1.0f));
    b.tone(Tone::Body).hull(B::box({0, 0, 0}, V3(0.5f)));
    return b.build();
}

Mesh sphereMesh() {
    B b;
    b.colours(V3(0.8f), V3(1.0f));
    b.tone(Tone::Body).hull(B::ball({0, 0, 0}, 0.5f, 2));
    return b.build();
}

Mesh cylinder() {
    B b;
    b.colours(V3(0.8f), V3(1.0f));
    b.tone(Tone::Body).hull(B::tubeY({0, 0, 0}, 0.5f, 2.0f, 16));
    return b.build();
}

}  // namespace

// Runs every builder anew on each call and returns the results by value, so keeping them is up to
// the caller.
std::vector<std::pair<std::string, Mesh>> buildProceduralMeshes() {
    std::vector<std::pair<std::string, Mesh>> out;
    auto add = [&out](std::string name, Mesh m) { out.emplace_back(std::move(name), std::move(m)); };
    add("box", cube());
    add("sphere", sphereMesh());
    add("cylinder", cylinder());
    Mesh (*const fighters[])() = {fighter1, fighter2, fighter3, fighter4, fighter5, fighter6, fighter7, fighter8, fighter9};
    // The array counts from 0 and the names from 1, so fighters[0] becomes fighter1. The limit is
    // written by hand here and in the two loops below: a new model needs both an array entry and a
    // higher limit.
    for (int i = 0; i < 9; ++i) add("fighter" + std::to_string(i + 1), fighters[i]());
    Mesh (*const enemies[])() = {enemy1, enemy2, enemy3, enemy4};
    for (int i = 0; i < 4; ++i) add("enemy" + std::to_string(i + 1), enemies[i]());
    Mesh (*const bosses[])() = {boss1, boss2, boss3};
    for (int i = 0; i < 3; ++i) add("boss" + std::to_string(i + 1), bosses[i]());
    add("bomber", bomber());
    add("bullet", bullet());
    add("rocket", rocket());
    add("mine", mine());
    add("drone", drone());
    add("beam", beam());
    add("pickup_bonus", pickupBonus());
    add("pickup_shield", pickupShield());
    add("pickup_weapon", pickupWeapon());
    add("coin", coin());
    add("station", station());
    add("planet", planet());
    add("blackhole", blackhole());
    add("portal", portal());
    // Adds asteroid#0 to asteroid#7. Raising kRockVariants adds rocks with no other change here,
    // since rock computes its shape from the number.
    for (unsigned v = 0; v < static_cast<unsigned>(MeshLibrary::kRockVariants); ++v) add("asteroid#" + std::to_string(v), rock(v));
    return out;
}

}  // namespace engine
