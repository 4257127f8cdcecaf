/*
 * Grows a hull from a starting tetrahedron, one point at a time. Each point outside the current
 * hull removes the faces it can see, and the rim of the hole is joined to that point by new faces.
 * The winding set for the tetrahedron carries over to later faces through the direction of the rim
 * edges. One tolerance, scaled to the size of the point cloud, decides what counts as flat or
 * outside.
 */
#include "engine/render/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include <glm/geometric.hpp>

namespace engine {

std::vector<std::array<int, 3>> convexHull(const std::vector<glm::vec3>& p) {
    using Face = std::array<int, 3>;
    const int n = static_cast<int>(p.size());
    if (n < 4) throw std::logic_error("a hull needs four points");
    glm::vec3 lo = p[0], hi = p[0];
    for (const auto& q : p) { lo = glm::min(lo, q); hi = glm::max(hi, q); }
    const float eps = 1e-5f * std::max(1e-3f, glm::length(hi - lo));

    // A first tetrahedron from well-spread points.
    int i0 = 0, i1 = 0, i2 = -1, i3 = -1;
    for (int i = 0; i < n; ++i)
        if (glm::distance(p[i], p[i0]) > glm::distance(p[i1], p[i0])) i1 = i;
    float best = eps;
    for (int i = 0; i < n; ++i) {
        // This length is the distance from the line i0-i1 times that line's length, so the largest
        // value marks the farthest point. Coincident points all give 0 and end in the throw.
        const float d = glm::length(glm::cross(p[i] - p[i0], p[i1] - p[i0]));
        if (d > best) { best = d; i2 = i; }
    }
    if (i2 < 0) throw std::logic_error("hull points lie on a line");
    const glm::vec3 n012 = glm::cross(p[i1] - p[i0], p[i2] - p[i0]);
    // n012 is not normalized, so d below is a distance times its length; scaling the threshold
    // alike makes it a plain distance of eps.
    best = eps * glm::length(n012);
    for (int i = 0; i < n; ++i) {
        const float d = std::abs(glm::dot(n012, p[i] - p[i0]));
        if (d > best) { best = d; i3 = i; }
    }
    if (i3 < 0) throw std::logic_error("hull points lie in a plane");

    struct F {
        Face v;
        glm::vec3 n;
        float d;
        bool alive;
    };
    std::vector<F> faces;
    // The centroid lies strictly inside the tetrahedron, which lets addOutward tell which way a
    // face points.
    const glm::vec3 inside = (p[i0] + p[i1] + p[i2] + p[i3]) * 0.25f;
    auto add = [&](int a, int b, int c) {
        glm::vec3 nrm = glm::normalize(glm::cross(p[b] - p[a], p[c] - p[a]));
        faces.push_back({{a, b, c}, nrm, glm::dot(nrm, p[a]), true});
    };
    auto addOutward = [&](int a, int b, int c) {
        if (glm::dot(glm::cross(p[b] - p[a], p[c] - p[a]), inside - p[a]) > 0) std::swap(b, c);
        add(a, b, c);
    };
    addOutward(i0, i1, i2);
    addOutward(i0, i1, i3);
    addOutward(i0, i2, i3);
    addOutward(i1, i2, i3);

    for (int i = 0; i < n; ++i) {
        if (i == i0 || i == i1 || i == i2 || i == i3) continue;
        std::map<std::pair<int, int>, int> edges;  // directed edges of the faces that see the point
        bool sees = false;
        for (F& f : faces) {
            // Duplicates and points within eps of the surface see no face and are skipped, so the
            // result may leave some input indices unused.
            if (!f.alive || glm::dot(f.n, p[i]) - f.d <= eps) continue;
            sees = true;
            f.alive = false;
            for (int e = 0; e < 3; ++e) ++edges[{f.v[e], f.v[(e + 1) % 3]}];
        }
        if (!sees) continue;
        for (const auto& [e, count] : edges) {
            (void)count;
            if (edges.count({e.second, e.first})) continue;  // shared by two seen faces: inside the hole
            // Keeping the removed face's edge direction keeps the winding outward. If only {a, b,
            // c} was seen, it becomes {a, b, i}, {b, c, i} and {c, a, i}.
            add(e.first, e.second, i);
        }
        std::erase_if(faces, [](const F& f) { return !f.alive; });
    }
    std::vector<Face> out;
    out.reserve(faces.size());
    for (const F& f : faces) out.push_back(f.v);
    return out;
}

}  // namespace engine
