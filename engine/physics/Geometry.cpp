/*
 * Answers geometric questions about spheres and oriented boxes in world space. volumeOf() reads a
 * trigger and its transform once into a Volume, and the tests and measures then work on that value
 * alone, so a Volume goes stale when its object moves. Each function branches on the box flag,
 * because a sphere is described by its radius and a box by its half extents and rotation. Volumes
 * that just touch count as overlapping.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Trigger.h"

namespace engine::collide {

namespace {

// Separating axis test of two oriented boxes (15 axes). The epsilon keeps nearly parallel edge
// pairs from producing a zero axis that would wrongly separate.
bool boxBox(const Volume& a, const Volume& b) {
    const glm::mat3 ma = glm::mat3_cast(a.rotation);
    const glm::mat3 mb = glm::mat3_cast(b.rotation);
    float r[3][3];
    float ar[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The matrix columns are the boxes' axes, so r[i][j] is the cosine between axis i of a
            // and axis j of b, and t below is the offset between centres in a's frame.
            r[i][j] = glm::dot(ma[i], mb[j]);
            ar[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, ma[0]), glm::dot(d, ma[1]), glm::dot(d, ma[2])};
    const glm::vec3& ha = a.half;
    const glm::vec3& hb = b.half;
    for (int i = 0; i < 3; ++i) {
        // The reach of b along a's axis. With b's halves all 1 and a turn of 45 degrees about y,
        // it is 0.707 + 0.707 = 1.414 on a's x.
        const float rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
        if (std::abs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(dist) > ra + hb[j]) return false;
    }
    // Cross products of one edge from each box. These axes are not normalised, which is harmless
    // as the distance and both reaches scale alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            const float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool sphereBox(const Volume& sphere, const Volume& box) { return sphereTouchesBox(sphere.center, sphere.radius, box); }

}  // namespace

Volume volumeOf(const Trigger& t) {
    const Transform& tr = t.transform();
    Volume v;
    v.box = t.shape == Trigger::Shape::Box;
    // On a root object the local pose is the world pose: asked of every volume every step.
    const bool root = !t.gameObject().parent();
    v.rotation = root ? tr.localRotation() : tr.rotation();
    if (t.center != glm::vec3(0.0f)) {
        v.center = t.worldCenter();
    } else {
        v.center = root ? tr.localPosition() : tr.position();
    }
    const glm::vec3 scale = root ? tr.localScale() : tr.lossyScale();
    // Only the member that suits the shape is filled in, so readers must check box first.
    if (v.box) {
        v.half = t.halfExtentsAt(scale);
    } else {
        v.radius = t.radiusAt(scale);
    }
    return v;
}

bool overlaps(const Volume& a, const Volume& b) {
    if (!a.box && !b.box) {
        const glm::vec3 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (a.box && b.box) return boxBox(a, b);
    return a.box ? sphereBox(b, a) : sphereBox(a, b);
}

bool contains(const Volume& v, glm::vec3 p) {
    const glm::vec3 d = p - v.center;
    if (!v.box) return glm::dot(d, d) <= v.radius * v.radius;
    // Undoing the rotation brings the offset into the box's own frame, where each axis is a plain
    // comparison.
    const glm::vec3 l = glm::inverse(v.rotation) * d;
    return std::abs(l.x) <= v.half.x && std::abs(l.y) <= v.half.y && std::abs(l.z) <= v.half.z;
}

// Expects a dir of unit length: the sphere's quadratic leaves out its square, and the result is a
// distance only then. An origin inside the volume gives 0. From 5 away, straight at a sphere of
// radius 1: c = 24, b = -5, disc = 1, so s = 4.
std::optional<float> rayDistance(const Volume& v, glm::vec3 origin, glm::vec3 dir, float maxDistance) {
    if (!v.box) {
        const glm::vec3 oc = origin - v.center;
        const float c = glm::dot(oc, oc) - v.radius * v.radius;
        if (c <= 0.0f) return 0.0f;
        const float b = glm::dot(oc, dir);
        const float disc = b * b - c;
        if (b > 0.0f || disc < 0.0f) return std::nullopt;  // outside and pointing away, or a miss
        const float s = -b - std::sqrt(disc);
        if (s > maxDistance) return std::nullopt;
        return std::max(0.0f, s);
    }
    const glm::quat inv = glm::inverse(v.rotation);
    const glm::vec3 o = inv * (origin - v.center);
    const glm::vec3 d = inv * dir;
    // The ray is clipped to the slab between each pair of faces, and what remains is the part
    // inside the box. Starting at 0 drops whatever lies behind the origin.
    float tmin = 0.0f, tmax = maxDistance;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to a slab never crosses its faces, so it misses unless it starts between
        // them; dividing here could yield infinities or NaN.
        if (std::abs(d[k]) < 1e-12f) {
            if (o[k] < -v.half[k] || o[k] > v.half[k]) return std::nullopt;
            continue;
        }
        float t1 = (-v.half[k] - o[k]) / d[k];
        float t2 = (v.half[k] - o[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

glm::vec3 boundsHalf(const Volume& v) {
    if (!v.box) return glm::vec3(v.radius);
    const glm::mat3 m = glm::mat3_cast(v.rotation);
    // Each world axis sums what the three box axes contribute to it: halves (3, 1, 1) turned 90
    // degrees about y become (1, 1, 3).
    return glm::abs(m[0]) * v.half.x + glm::abs(m[1]) * v.half.y + glm::abs(m[2]) * v.half.z;
}

Aabb bounds(const Volume& v) {
    const glm::vec3 e = boundsHalf(v);
    return {v.center - e, v.center + e};
}

float thinnestHalf(const Volume& v) {
    if (!v.box) return v.radius;
    // Motion is in the play plane, so the box axis nearest the vertical does not count: a flat
    // sensor would otherwise ask for endless samples.
    const glm::mat3 m = glm::mat3_cast(v.rotation);
    // An unrotated box with halves (5, 0.01, 3) has y as its vertical, so the answer is 3 and not
    // 0.01.
    int vertical = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(m[k].y) > std::abs(m[vertical].y)) vertical = k;
    float thinnest = std::numeric_limits<float>::infinity();
    for (int k = 0; k < 3; ++k)
        if (k != vertical) thinnest = std::min(thinnest, v.half[k]);
    return thinnest;
}

// Radius around the centre that holds the volume however it is turned: halves (2, 1, 2) give 3.
float reach(const Volume& v) { return v.box ? glm::length(v.half) : v.radius; }

}  // namespace engine::collide
