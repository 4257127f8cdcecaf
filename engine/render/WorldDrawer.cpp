/*
 * Turns a scene's meshes, glows and particles into coloured screen triangles on the CPU and hands
 * them to SDL. draw() first stores the camera's view, the map and the light in members, which the
 * other methods read, then walks the live objects. addMesh fills shared scratch arrays with one
 * mesh's vertices, and addTriangle picks from them by index, so it is valid only for the mesh
 * placed last. Meshes and their halos share one queue sorted by depth, while particles go into a
 * second, unsorted one.
 */
#include "engine/render/WorldDrawer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Shading.h"

namespace engine {

namespace {

// Hashes the seed three times into a direction, so a given seed tumbles about the same axis in
// each frame. The low 16 bits map 0 to -1 and 65535 to 1; a vector too short to normalize falls
// back to straight up.
glm::vec3 tumbleAxis(unsigned seed) {
    auto unit = [](unsigned h) {
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
    };
    const glm::vec3 a(unit(seed), unit(seed * 3u + 1u), unit(seed * 7u + 5u));
    return glm::length(a) > 1e-3f ? glm::normalize(a) : glm::vec3(0, 1, 0);
}

}  // namespace

glm::vec3 WorldDrawer::lightDirection() { return engine::lightDirection(); }

SDL_Vertex WorldDrawer::vertex(glm::vec3 s, SDL_Color c) const { return {map_.point({s.x, s.y}), c, {0.0f, 0.0f}}; }

// Tests the square around a circle, in screen pixels; one that just touches the edge still counts
// as visible. Depth is not looked at, so callers check the near plane themselves.
bool WorldDrawer::offscreen(glm::vec3 s, float r) const {
    const glm::vec2 size = view_.half * 2.0f;
    return s.x + r < 0.0f || s.x - r > size.x || s.y + r < 0.0f || s.y - r > size.y;
}

namespace {
using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }
}  // namespace

void WorldDrawer::draw(SDL_Renderer* renderer, Scene& scene, const Camera& camera, const ViewportMap& map, double time) {
    const Clock::time_point start = Clock::now();
    view_ = camera.view();
    map_ = map;
    lightDirection_ = lightDirection();
    // Emptied at the start and not after submitting, so the last frame's triangles stay readable
    // between draws.
    solid_.clear();
    sparks_.clear();
    stats_ = {};
    for (const auto& o : scene.objects()) {
        if (o->isTemplate() || o->destroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                const Mesh* mesh = r->resolve();
                if (mesh) addMesh(*r, *mesh, time, camera.farClip);
            } else if (auto* b = dynamic_cast<const ParticleBurst*>(c.get())) {
                addParticles(*b);
            }
        }
    }
    // Halo triangles are in this count, sparks are not.
    stats_.triangles = solid_.size();
    const Clock::time_point projected = Clock::now();
    // Sparks need no sort: they only add light, which gives the same sum in any order.
    solid_.sort();
    const Clock::time_point sorted = Clock::now();
    stats_.calls = solid_.submit(renderer) + sparks_.submit(renderer);
    const Clock::time_point submitted = Clock::now();
    stats_.projectSeconds = seconds(start, projected);
    stats_.sortSeconds = seconds(projected, sorted);
    stats_.submitSeconds = seconds(sorted, submitted);
}

void WorldDrawer::addTriangle(const std::array<std::uint16_t, 3>& v, glm::vec3 base, float alpha, bool lit) {
    const glm::vec3 w0 = world_[v[0]], w1 = world_[v[1]], w2 = world_[v[2]];
    const glm::vec3 n = glm::cross(w1 - w0, w2 - w0);
    // The winding gives the normal's side; edge-on and zero-area triangles have a dot product of 0
    // and go too. The normal's length does not matter here, so the square root waits until
    // lighting.
    if (glm::dot(n, w0 - view_.eye) >= 0.0f) return;  // turned away
    const glm::vec3 &s0 = screen_[v[0]], &s1 = screen_[v[1]], &s2 = screen_[v[2]];
    const glm::vec2 size = view_.half * 2.0f;
    // Drops a triangle only when all three corners lie beyond the same edge; one that spans the
    // screen with every corner outside is kept.
    if (std::max({s0.x, s1.x, s2.x}) < 0.0f || std::min({s0.x, s1.x, s2.x}) > size.x ||
        std::max({s0.y, s1.y, s2.y}) < 0.0f || std::min({s0.y, s1.y, s2.y}) > size.y)
        return;
    glm::vec3 col = base;
    if (lit) {
        const float len = glm::length(n);
        if (len <= 0.0f) return;
        const glm::vec3 toEye = glm::normalize(view_.eye - (w0 + w1 + w2) / 3.0f);
        col = shadeFace(base, n / len, lightDirection_, toEye);
    }
    const SDL_Color c = toColor(glm::vec4(col, alpha));
    // One mean depth stands for the whole triangle when sorting.
    const float depth = (s0.z + s1.z + s2.z) / 3.0f;
    // Blending is chosen from the rounded byte: an alpha of 0.999 becomes 255 and is drawn opaque.
    solid_.add({points_[v[0]], c, {0.0f, 0.0f}}, {points_[v[1]], c, {0.0f, 0.0f}}, {points_[v[2]], c, {0.0f, 0.0f}}, depth,
               c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void WorldDrawer::addMesh(const MeshRenderer& r, const Mesh& mesh, double time, float farClip) {
    glm::quat extra(1.0f, 0.0f, 0.0f, 0.0f);
    // Wrapping each hour keeps the float precise in long runs. A tumble of 0.1 degrees a second
    // has made exactly one turn by then (0.1 * 3600 = 360), so it carries on without a jump.
    const float t = static_cast<float>(std::fmod(time, 3600.0));
    if (r.tumble != 0.0f) extra = glm::angleAxis(glm::radians(r.tumble * t), tumbleAxis(r.effectiveSeed()));
    if (r.spin != glm::vec3(0.0f)) extra = extra * eulerToQuat(r.spin * t);
    // Read from right to left: scale, then spin, then tumble, then the object's own placement.
    const glm::mat4 m = r.transform().localToWorld() * glm::mat4_cast(extra) * glm::scale(glm::mat4(1.0f), r.scale);
    const glm::vec3 centre(m[3]);
    // The longest column is the largest axis scale, so a radius of 2 scaled by (1, 3, 2) is culled
    // as 6.
    const float maxScale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const float radius = std::max(mesh.radius, mesh.halo) * maxScale;
    const glm::vec3 sc = view_.project(centre);
    if (sc.z + radius < view_.nearClip || sc.z - radius > farClip) return;
    // Skipped when the centre is not beyond the near plane, where its projection says nothing
    // about the parts in front.
    if (sc.z > view_.nearClip && offscreen(sc, radius * view_.pixelsPerUnit(sc.z))) return;
    ++stats_.meshes;

    world_.resize(mesh.vertices.size());
    screen_.resize(mesh.vertices.size());
    points_.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        world_[i] = glm::vec3(m * glm::vec4(mesh.vertices[i], 1.0f));
        screen_[i] = view_.project(world_[i]);
        points_[i] = map_.point({screen_[i].x, screen_[i].y});
    }
    const glm::vec3 body = mesh.body * glm::vec3(r.color);
    const glm::vec3 glow = mesh.glow * glm::vec3(r.glowColor);
    const float bodyAlpha = r.color.a;
    const float glowAlpha = r.glowColor.a * r.color.a;
    const bool unlit = mesh.unlit || r.emissive;
    for (const Mesh::Triangle& tri : mesh.triangles) {
        // Nothing is clipped at the near plane: one corner too close drops the whole triangle.
        if (screen_[tri.v[0]].z < view_.nearClip || screen_[tri.v[1]].z < view_.nearClip || screen_[tri.v[2]].z < view_.nearClip) continue;
        const FaceTone tone = faceTone(tri, body, glow, bodyAlpha, glowAlpha, unlit);
        addTriangle(tri.v, tone.color, tone.alpha, tone.lit);
    }
    if (mesh.halo > 0.0f) addHalo(centre, mesh.halo * maxScale, mesh.haloStart, glm::vec4(glow, 0.55f * glowAlpha));
}

void WorldDrawer::addHalo(glm::vec3 centre, float radius, float start, glm::vec4 color) {
    const glm::vec3 sc = view_.project(centre);
    if (sc.z < view_.nearClip) return;
    const float outer = radius * view_.pixelsPerUnit(sc.z);
    // The cap leaves at least a twentieth of the radius for the fade.
    const float inner = outer * std::clamp(start, 0.0f, 0.95f);
    const SDL_Color full = toColor(color);
    // Same colour with zero alpha, so the glow fades out without shifting hue.
    const SDL_Color clear = toColor(glm::vec4(glm::vec3(color), 0.0f));
    const SDL_Vertex mid = vertex(sc, full);
    // Behind its mesh, so the glow never washes over the hull.
    const float depth = sc.z + radius;
    auto at = [&](float a, float r) { return sc + glm::vec3(std::cos(a) * r, std::sin(a) * r, 0.0f); };
    // Big glows get more segments, so their rim stays round.
    const int segments = static_cast<int>(std::clamp(outer / 10.0f, 12.0f, 64.0f));
    // An outer radius of 200 pixels gives 20 segments of 18 degrees each.
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        if (inner <= 0.0f) {
            solid_.add(mid, vertex(at(a0, outer), clear), vertex(at(a1, outer), clear), depth, SDL_BLENDMODE_ADD);
            continue;
        }
        // A ring: what lies inside it is hidden behind the mesh anyway.
        const SDL_Vertex i0 = vertex(at(a0, inner), full), i1 = vertex(at(a1, inner), full);
        const SDL_Vertex o0 = vertex(at(a0, outer), clear), o1 = vertex(at(a1, outer), clear);
        solid_.add(i0, o0, o1, depth, SDL_BLENDMODE_ADD);
        solid_.add(i0, o1, i1, depth, SDL_BLENDMODE_ADD);
    }
}

void WorldDrawer::addParticles(const ParticleBurst& burst) {
    for (const ParticleBurst::Particle& p : burst.particles()) {
        const glm::vec3 s = view_.project(p.position);
        if (s.z < view_.nearClip) continue;
        // Far particles keep a half size of at least one pixel, so they don't vanish.
        const float half = std::max(1.0f, 0.5f * p.size * view_.pixelsPerUnit(s.z));
        if (offscreen(s, half * 1.5f)) continue;
        ++stats_.particles;
        const glm::vec4 c = burst.colorOf(p);
        const SDL_Vertex mid = vertex(s, toColor(c));
        const SDL_Color edge = toColor(glm::vec4(glm::vec3(c), 0.0f));
        const float r = half * 1.5f;
        const SDL_Vertex q[4] = {vertex(s + glm::vec3(r, 0, 0), edge), vertex(s + glm::vec3(0, r, 0), edge),
                                 vertex(s + glm::vec3(-r, 0, 0), edge), vertex(s + glm::vec3(0, -r, 0), edge)};
        // Four triangles around the bright centre make a diamond; the modulo joins the last corner
        // to the first.
        for (int k = 0; k < 4; ++k) sparks_.add(mid, q[k], q[(k + 1) % 4], 0.0f, SDL_BLENDMODE_ADD);
    }
}

}  // namespace engine
