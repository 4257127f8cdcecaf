/*
 * Generates point sets for simple solids and collects them into one mesh. The static shape
 * functions only return points; hull turns a set into triangles through convexHull and appends
 * them with the current tone and tint, while annulus writes its triangles directly. Painting,
 * turning and scaling act on what has been added so far, so their place in the call chain matters.
 * build hands the mesh over, measures its radius and leaves the builder ready for another model.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/ConvexHull.h"

namespace engine {

namespace {

using Face = std::array<int, 3>;

// A small fixed hash so a seed gives the same rock on every platform.
float hashUnit(unsigned seed, unsigned i) {
    unsigned h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0xC2B2AE3Du;
    h ^= h >> 13;
    // Maps the low 24 bits onto -1..1: 0 gives -1 and 0xFFFFFF gives 1. A float holds 24-bit
    // integers exactly, so the conversion loses nothing.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

// Starts from the 12 corners of an icosahedron and splits each face into four per round, pushing
// new points out to the unit sphere: 12, 42, then 162 points. The faces serve only to find the
// edges to split and are dropped, since hull works out its own.
std::vector<glm::vec3> geodesicPoints(int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<Face> f{{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                        {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                        {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    for (auto& q : v) q = glm::normalize(q);
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int b) {
            // The sorted pair gives both faces sharing an edge the same key, so they share one
            // midpoint. Otherwise the point would exist twice, and ball's jitter, which goes by
            // index, would pull the copies apart.
            const auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[static_cast<std::size_t>(a)] + v[static_cast<std::size_t>(b)]));
            const int id = static_cast<int>(v.size()) - 1;
            mid.emplace(key, id);
            return id;
        };
        std::vector<Face> next;
        for (const Face& g : f) {
            const int ab = midpoint(g[0], g[1]), bc = midpoint(g[1], g[2]), ca = midpoint(g[2], g[0]);
            next.push_back({g[0], ab, ca});
            next.push_back({g[1], bc, ab});
            next.push_back({g[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        f = std::move(next);
    }
    return v;
}

}  // namespace

MeshBuilder::Points MeshBuilder::loft(const std::vector<Section>& sections, glm::vec3 offset, float shoulder) {
    Points pts;
    for (const Section& s : sections) {
        const float mid = 0.5f * (s.bottom + s.top);
        if (s.w <= 0.0f) {
            pts.push_back(offset + glm::vec3(0.0f, mid, s.z));
            continue;
        }
        // The widest points sit at mid height and the top and bottom edges are narrowed by the
        // shoulder. With w 1, bottom -0.2, top 0.4 and shoulder 0.55, the sides are at x ±1, y
        // 0.1, and the edges at x ±0.55.
        const float k = s.w * shoulder;
        for (glm::vec3 q : {glm::vec3(-s.w, mid, s.z), glm::vec3(-k, s.top, s.z), glm::vec3(k, s.top, s.z),
                            glm::vec3(s.w, mid, s.z), glm::vec3(k, s.bottom, s.z), glm::vec3(-k, s.bottom, s.z)})
            pts.push_back(offset + q);
    }
    return pts;
}

MeshBuilder::Points MeshBuilder::slab(const std::vector<glm::vec2>& outline, float bottom, float top, float bevel) {
    // The centre is the mean of the corners, not of the area, so corners crowded on one side pull
    // the bevelled top that way. The outline must not be empty, as its size is the divisor.
    glm::vec2 c(0.0f);
    for (auto q : outline) c += q;
    c /= static_cast<float>(outline.size());
    Points pts;
    for (auto q : outline) {
        pts.push_back({q.x, bottom, q.y});
        // A bevel of 0 gives upright sides and 1 shrinks the top to a point. With the centre at 0,
        // a corner at x 2 and bevel 0.25 ends up at 1.5.
        const glm::vec2 in = q + (c - q) * bevel;
        pts.push_back({in.x, top, in.y});
    }
    return pts;
}

MeshBuilder::Points MeshBuilder::box(glm::vec3 c, glm::vec3 h) {
    Points pts;
    // The three low bits of i pick the signs of x, y and z: i = 5 is binary 101, the corner at +x,
    // -y, +z.
    for (int i = 0; i < 8; ++i)
        pts.push_back(c + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    return pts;
}

MeshBuilder::Points MeshBuilder::tubeZ(glm::vec3 c, float r, float length, int sides) {
    Points pts;
    for (int i = 0; i < sides; ++i) {
        // The half step turns the prism so that four sides give a box with faces square to the
        // axes. The radius reaches the corners; the flats lie at r * cos(pi / sides), about 0.71 r
        // for four sides.
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        const glm::vec3 ring(std::cos(a) * r, std::sin(a) * r, 0.0f);
        pts.push_back(c + ring + glm::vec3(0, 0, -0.5f * length));
        pts.push_back(c + ring + glm::vec3(0, 0, 0.5f * length));
    }
    return pts;
}

MeshBuilder::Points MeshBuilder::tubeY(glm::vec3 c, float r, float height, int sides) {
    Points pts;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        // Same half-step ring as tubeZ, laid in the xz plane.
        const glm::vec3 ring(std::cos(a) * r, 0.0f, std::sin(a) * r);
        pts.push_back(c + ring + glm::vec3(0, -0.5f * height, 0));
        pts.push_back(c + ring + glm::vec3(0, 0.5f * height, 0));
    }
    return pts;
}

MeshBuilder::Points MeshBuilder::ball(glm::vec3 c, float r, int subdivisions, float jitter, unsigned seed) {
    Points pts = geodesicPoints(subdivisions);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // A jitter of 0.2 gives factors from 0.8 to 1.2. The factor depends on seed and index
        // alone, so the same arguments repeat the same shape. Once passed to hull, a point pushed
        // in far enough falls inside the hull and makes no dent.
        const float k = 1.0f + jitter * hashUnit(seed, static_cast<unsigned>(i));
        pts[i] = c + pts[i] * r * k;
    }
    return pts;
}

MeshBuilder::Points MeshBuilder::moved(Points p, glm::vec3 by) {
    for (auto& q : p) q += by;
    return p;
}

MeshBuilder& MeshBuilder::tone(Tone t, glm::vec3 tint) {
    tone_ = t;
    tint_ = tint;
    return *this;
}

MeshBuilder& MeshBuilder::hull(const Points& points) {
    // Both the hull computation and the size check can throw, and they come before any change to
    // the mesh, so a failed part leaves the earlier ones intact.
    const auto faces = convexHull(points);
    const std::size_t base = mesh_.vertices.size();
    if (base + points.size() > 0xFFFF) throw std::length_error("mesh has too many vertices");
    // Points the hull did not use are copied too, so a face index needs only the base added. They
    // count towards the vertex limit.
    mesh_.vertices.insert(mesh_.vertices.end(), points.begin(), points.end());
    auto index = [base](int i) { return static_cast<std::uint16_t>(base + static_cast<std::size_t>(i)); };
    for (const Face& f : faces) mesh_.triangles.push_back({{index(f[0]), index(f[1]), index(f[2])}, tone_, tint_});
    return *this;
}

MeshBuilder& MeshBuilder::mirrored(const Points& points) {
    hull(points);
    // The mirrored points get a hull of their own because flipping one axis reverses the winding;
    // reusing the first part's faces would turn them inside out.
    Points m = points;
    for (auto& q : m) q.x = -q.x;
    return hull(m);
}

MeshBuilder& MeshBuilder::annulus(glm::vec3 c, float inner, float outer, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        // Each segment owns four vertices, so the last one closes the ring without wrapping
        // indices: 32 segments cost 128 vertices and 64 triangles.
        const std::size_t base = mesh_.vertices.size();
        if (base + 4 > 0xFFFF) throw std::length_error("mesh has too many vertices");
        for (glm::vec3 q : {c + d0 * inner, c + d0 * outer, c + d1 * outer, c + d1 * inner}) mesh_.vertices.push_back(q);
        auto v = [base](std::size_t k) { return static_cast<std::uint16_t>(base + k); };
        // Wound so that cross(b - a, c - a) points up (+y).
        mesh_.triangles.push_back({{v(0), v(2), v(1)}, tone_, tint_});
        mesh_.triangles.push_back({{v(0), v(3), v(2)}, tone_, tint_});
    }
    return *this;
}

// Pass the triangleCount() taken before adding a part to repaint from that part on. The painter
// gets the current tone and tint by reference, so what it leaves alone stays. Centre and normal
// are in the mesh's space at the time of the call, so painting after turnAround sees x and z
// negated.
MeshBuilder& MeshBuilder::paint(std::size_t first, const Painter& painter) {
    for (std::size_t i = first; i < mesh_.triangles.size(); ++i) {
        Mesh::Triangle& t = mesh_.triangles[i];
        const glm::vec3 a = mesh_.vertices[t.v[0]], b = mesh_.vertices[t.v[1]], c = mesh_.vertices[t.v[2]];
        painter((a + b + c) / 3.0f, glm::normalize(glm::cross(b - a, c - a)), t.tone, t.tint);
    }
    return *this;
}

MeshBuilder& MeshBuilder::turnAround() {
    for (auto& v : mesh_.vertices) {
        // Negating two axes is a rotation, which keeps the winding outward; negating one alone
        // would be a mirror. (1, 2, 3) becomes (-1, 2, -3).
        v.x = -v.x;
        v.z = -v.z;
    }
    return *this;
}

MeshBuilder& MeshBuilder::scale(float s) {
    // Only vertices change: a halo radius set earlier keeps its value, so give it in final units.
    // The factor must be positive, since a negative one would turn the faces inside out.
    for (auto& v : mesh_.vertices) v *= s;
    return *this;
}

MeshBuilder& MeshBuilder::colours(glm::vec3 body, glm::vec3 glow) {
    mesh_.body = body;
    mesh_.glow = glow;
    return *this;
}

MeshBuilder& MeshBuilder::halo(float radius, float start) {
    mesh_.halo = radius;
    mesh_.haloStart = start;
    return *this;
}

MeshBuilder& MeshBuilder::unlit() {
    mesh_.unlit = true;
    return *this;
}

Mesh MeshBuilder::build() {
    Mesh m = std::move(mesh_);
    // Moving empties the vectors but merely copies plain values such as halo and unlit, so a fresh
    // Mesh is needed to keep them out of the next model.
    mesh_ = Mesh{};
    tone_ = Tone::Body;
    tint_ = glm::vec3(1.0f);
    m.radius = 0.0f;
    // Measured last so that scaling is included, and from the origin, so an off-centre model gets
    // a larger radius than its size alone suggests.
    for (const auto& v : m.vertices) m.radius = std::max(m.radius, glm::length(v));
    return m;
}

}  // namespace engine
