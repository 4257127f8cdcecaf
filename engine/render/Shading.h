#pragma once
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// The one light of the game's pictures, shared by the 3D pass and the meshes drawn into the UI
// so that a fighter in a shop looks as it does in play.

// Direction towards the light (upper left, a little towards the top of the screen), in a space
// whose y points at the viewer and z up the screen.
glm::vec3 lightDirection();

// A lit face of colour `base`: ambient, the key light, a cool fill from the lower right and a
// highlight. `normal`, `light` and `toEye` are unit vectors.
glm::vec3 shadeFace(glm::vec3 base, glm::vec3 normal, glm::vec3 light, glm::vec3 toEye);

// The colour a triangle takes from its tone, under a renderer's body and glow colours.
struct FaceTone {
    glm::vec3 color;
    float alpha;
    bool lit;
};
FaceTone faceTone(const Mesh::Triangle& tri, glm::vec3 body, glm::vec3 glow, float bodyAlpha, float glowAlpha, bool unlit);

}  // namespace engine
