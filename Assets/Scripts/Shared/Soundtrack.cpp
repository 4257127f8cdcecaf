#include "Assets/Scripts/Shared/Soundtrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicScore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

REGISTER_BEHAVIOUR(Soundtrack);

void Soundtrack::reflect(engine::Fields& f) {
    f("track", track);
    f("seed", seed);
}

std::optional<std::string> Soundtrack::contentError() const {
    const std::vector<std::string>& names = engine::musicTrackNames();
    if (std::find(names.begin(), names.end(), track) != names.end()) return std::nullopt;
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    return "track \"" + track + "\" is not one of the soundtrack's (" + known + ")";
}

void Soundtrack::onCreate() {
    created_ = true;
    play(track);
    // The controller may have told the stage before this object's creation came round.
    runtime().audio().setMusicLayers(layers_);
}

void Soundtrack::opens(int stage, int bossAt) {
    openingStage_ = stage;
    bossAt_ = bossAt;
    reached(stage, 0);
}

void Soundtrack::reached(int stage, int score) {
    const int byStage = 1 + stage - openingStage_;
    // In doubles: an edited store may carry any score in.
    const double way = 4.0 * score / std::max(1, bossAt_);
    const int byScore = bossAt_ > 0 ? 1 + static_cast<int>(std::clamp(std::floor(way), 0.0, 4.0)) : 1;
    // The audio system holds the count within the track's own layers.
    layers_ = std::max({1, byStage, byScore});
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
