#include "Assets/Scripts/Shared/Soundtrack.h"

#include <cstdint>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

REGISTER_BEHAVIOUR(Soundtrack);

void Soundtrack::reflect(engine::Fields& f) {
    f("track", track);
    f("seed", seed);
}

void Soundtrack::onCreate() {
    created_ = true;
    play(track);
    // The controller may have told the stage before this object's creation came round.
    runtime().audio().setMusicLayers(layers_);
}

int Soundtrack::layersAt(int stage) { return stage >= 5 ? 4 : stage >= 3 ? 3 : stage >= 2 ? 2 : 1; }

void Soundtrack::stage(int reached) {
    layers_ = layersAt(reached);
    if (created_ && runtime().audio().music() == track) runtime().audio().setMusicLayers(layers_);
}

void Soundtrack::bossCame() { play("boss"); }

void Soundtrack::won() { play("victory"); }

void Soundtrack::lost() { play("gameover"); }

void Soundtrack::play(const std::string& name) {
    // A seed outside the unsigned range is taken as it wraps: any authored number is a tune.
    runtime().audio().playMusic(name, static_cast<std::uint32_t>(seed));
}

Soundtrack* Soundtrack::of(engine::Scene& scene) {
    engine::GameObject* o = scene.find("Music");
    return o ? o->getComponent<Soundtrack>() : nullptr;
}
