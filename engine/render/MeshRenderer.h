#pragma once
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Mesh;

// Draws one of the procedural meshes (see MeshLibrary) at its object, flat-shaded.
//   mesh       name of the mesh
//   color      tints the mesh's body colours (white keeps them); alpha below 1 is see-through
//   glowColor  tints its unlit glowing parts and its halo
//   scale      multiplies the object's scale
//   spin       degrees per second about the mesh's own x, y and z axes, for show only
//   tumble     degrees per second about an axis picked per object (asteroids)
//   seed       picks the variant of meshes that have several; 0 takes one from the object
//   emissive   draws every part at full colour, unlit
class MeshRenderer : public Component {
public:
    ENGINE_COMPONENT(MeshRenderer)

    std::string mesh = "box";
    glm::vec4 color{1.0f};
    glm::vec4 glowColor{1.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 spin{0.0f};
    float tumble = 0.0f;
    int seed = 0;
    bool emissive = false;

    void reflect(Fields& f) override;
    std::optional<std::string> contentError() const override;

    // The mesh drawn, or null for an unknown name.
    const Mesh* resolve() const;
    // The seed in use: the authored one, or one derived from the object.
    unsigned effectiveSeed() const;

private:
    mutable const Mesh* cached_ = nullptr;
    mutable std::string cachedName_;
    mutable unsigned cachedSeed_ = 0;
};

}  // namespace engine
