/*
 * Registers five render components, passing false for Camera, MeshRenderer and Starfield and true
 * for Animator and ParticleBurst, and gives MeshPicture a check that accepts the mesh names
 * MeshLibrary can find.
 */
#include "engine/core/Registry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Starfield.h"
#include "engine/ui/MeshPicture.h"

namespace engine {

void registerRenderComponents() {
    AutoRegister<Camera>{false};
    AutoRegister<MeshRenderer>{false};
    AutoRegister<Starfield>{false};
    AutoRegister<Animator>{true};
    AutoRegister<ParticleBurst>{true};
    MeshPicture::setMeshNameCheck([](std::string_view name) { return MeshLibrary::find(name) != nullptr; });
}

}  // namespace engine
