#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// The procedural meshes by name, built once on first use and shared by every renderer.
// Names: box, sphere, cylinder, asteroid (a rock picked by seed from a few variants),
// fighter1 .. fighter9, enemy1 .. enemy4, boss1 .. boss3, bomber, bullet, rocket, mine, drone,
// beam, pickup_bonus, pickup_shield, pickup_weapon, coin, station, planet, blackhole, portal.
class MeshLibrary {
public:
    static constexpr int kRockVariants = 8;

    // The mesh of that name; `seed` picks the variant of meshes that have several. Null for an
    // unknown name.
    static const Mesh* find(std::string_view name, unsigned seed = 0);
    static std::vector<std::string> names();
};

// Builds the named meshes; rock variants are named "asteroid#0" and so on.
std::vector<std::pair<std::string, Mesh>> buildProceduralMeshes();

}  // namespace engine
