#pragma once
#include <string>
#include <string_view>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Widget.h"

namespace engine {

// One of the game's meshes drawn inside its rect, lit as in play and slowly turning: the
// fighters and upgrades of the shops and hangars show themselves with it. The mesh turns about
// the middle of its box and is fitted by the sphere round that, so it keeps its size as it turns.
//   mesh, color, glowColor, emissive, seed: as a MeshRenderer takes them
//   scale: stretches the mesh before it is fitted (a long gun barrel, a flat beam)
//   turn: degrees a second about the mesh's own up axis; heading: where that turn starts
//   tilt: degrees the view leans from straight above, so the top and one side both show
//   fill: share of the rect's inner square the bounding sphere spans
class MeshPicture : public Widget {
public:
    ENGINE_COMPONENT(MeshPicture)

    std::string mesh = "box";
    glm::vec4 color{1.0f};
    glm::vec4 glowColor{1.0f};
    glm::vec3 scale{1.0f};
    bool emissive = false;
    int seed = 1;
    float turn = 30.0f;
    float heading = 0.0f;
    float tilt = 35.0f;
    float fill = 0.9f;

    // Whether the mesh library knows a name. The drawing room installs it when it registers its
    // components, so content names a mistyped mesh on load; until then every name passes.
    using MeshNameCheck = bool (*)(std::string_view);
    static void setMeshNameCheck(MeshNameCheck check);

    // The mesh's rotation into the picture at `seconds` of real time: its turn about its up
    // axis, then the view's tilt. In picture space x is right, z up the screen and y towards
    // the viewer.
    glm::mat3 pose(double seconds) const;

    void reflect(Fields& f) override;
    std::optional<std::string> contentError() const override;
};

}  // namespace engine
