#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
class Random;
class Runtime;
class Scene;
}  // namespace engine

// Small steps that both level controllers (and the home planet) take the same way.
class LevelTools {
public:
    // The pick-ups and leftovers a finished level clears, in the order the sweeps run.
    static constexpr std::array<const char*, 11> kPickupTags{
        "alevbonustag", "bonus", "surebonustag", "buzbonustag", "jammertag", "kalkanbonustag",
        "laserbonustag", "rokettag", "simsekbonustag", "karadelik", "plantag"};

    // Shows or hides the object of a reference; an empty reference is skipped.
    static void show(const engine::RefBase& target, bool shown) {
        if (engine::GameObject* o = target.object()) o->setActive(shown);
    }
    static void say(const engine::Ref<engine::Label>& label, std::string text);
    static std::string scoreText(int score);
    static std::string coinText(long long coins);

    // A score event's common part: the score and one point of balance go to the store at once,
    // so that a reload of the level (or a crash) keeps them.
    static void payScore(engine::Runtime& rt, int& score, int& unlockscore, const engine::Ref<engine::Label>& yazi, int v);

    // Destroys every shown object with the tag (at the end of the frame).
    static void sweep(engine::Scene& scene, std::string_view tag);
    template <std::size_t N>
    static void sweep(engine::Scene& scene, const std::array<const char*, N>& tags) {
        for (const char* t : tags) sweep(scene, t);
    }
    // Every shown explosion goes `delay` seconds after it was first seen.
    static void expireExplosions(engine::Scene& scene, float delay);

    // (U(-x, x), 0, z) with x and z of the authored drop area.
    static glm::vec3 dropPosition(engine::Random& random, glm::vec3 randomPos);

    // A campaign scene's level number: its name read as a decimal integer (digits only).
    static std::optional<int> levelNumber(std::string_view sceneName);
    // Whether the scene is one of the levels "1" to "last", written exactly so.
    static bool isLevelUpTo(std::string_view sceneName, int last);
};
