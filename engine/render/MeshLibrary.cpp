/*
 * Serves procedural meshes by name from one table filled on first use. Nothing changes the table
 * afterwards, so pointers returned by find stay valid until static objects are destroyed at exit.
 */
#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

struct Library {
    std::map<std::string, Mesh, std::less<>> meshes;
    Library() {
        for (auto& [name, mesh] : buildProceduralMeshes()) meshes.emplace(std::move(name), std::move(mesh));
    }
};

// Built whole on first use; the static's initialisation is thread-safe and afterwards the
// meshes are only read.
const Library& library() {
    static const Library lib;
    return lib;
}

}  // namespace

const Mesh* MeshLibrary::find(std::string_view name, unsigned seed) {
    const auto& m = library().meshes;
    if (name == "asteroid") {
        // The remainder folds any seed onto a variant: were kRockVariants 8, seed 11 would pick
        // "asteroid#3".
        const std::string variant = "asteroid#" + std::to_string(seed % kRockVariants);
        auto it = m.find(variant);
        return it == m.end() ? nullptr : &it->second;
    }
    auto it = m.find(name);
    // Names with '#' are internal and not found directly; names() likewise lists one "asteroid" in
    // their place.
    return it == m.end() || name.find('#') != std::string_view::npos ? nullptr : &it->second;
}

std::vector<std::string> MeshLibrary::names() {
    std::vector<std::string> out;
    for (const auto& [name, mesh] : library().meshes) {
        (void)mesh;
        if (name.find('#') == std::string::npos) out.push_back(name);
    }
    out.push_back("asteroid");
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
