/*
 * Ties an object to one shared procedural mesh. The reflected fields name it, contentError rejects
 * a name the library lacks, and resolve looks it up, keeping the pointer until the name or the
 * effective seed changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

void MeshRenderer::reflect(Fields& f) {
    f("mesh", mesh);
    f("color", color);
    f("glowColor", glowColor);
    f("scale", scale);
    f("spin", spin);
    f("tumble", tumble);
    f("seed", seed);
    f("emissive", emissive);
}

std::optional<std::string> MeshRenderer::contentError() const {
    if (!MeshLibrary::find(mesh)) return "unknown mesh \"" + mesh + "\"";
    return std::nullopt;
}

unsigned MeshRenderer::effectiveSeed() const {
    if (seed != 0) return static_cast<unsigned>(seed);
    // Object serials follow creation order, so the same scene gets the same rocks every run.
    unsigned h = gameObject().handle().serial * 0x9E3779B1u;
    // Forcing the low bit keeps a derived seed from being 0, the value that means unset; serial 0
    // gives 1.
    return (h ^ (h >> 16)) | 1u;
}

const Mesh* MeshRenderer::resolve() const {
    const unsigned s = effectiveSeed();
    // An unknown name leaves cached_ null, so it is looked up again on each call.
    if (!cached_ || cachedName_ != mesh || cachedSeed_ != s) {
        cached_ = MeshLibrary::find(mesh, s);
        cachedName_ = mesh;
        cachedSeed_ = s;
    }
    return cached_;
}

}  // namespace engine
