/*
 * Stateless helpers for labels, score payment, object removal and scene names. payScore() works on
 * the caller's own score and balance by reference and stores each one as soon as it changes.
 */
#include "Assets/Scripts/Level/LevelTools.h"

#include "Assets/Scripts/Shared/Saturating.h"

#include <charconv>
#include <climits>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Label.h"

void LevelTools::say(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->text = std::move(text);
}

std::string LevelTools::scoreText(int score) { return "Score: " + std::to_string(score); }

std::string LevelTools::coinText(long long coins) { return "Coin Gained: " + std::to_string(coins); }

void LevelTools::payScore(engine::Runtime& rt, int& score, int& unlockscore, const engine::Ref<engine::Label>& yazi, int v) {
    score = saturating::add(score, v);
    rt.store().setInt("inscore", score);
    say(yazi, scoreText(score));
    rt.log.write(score);
    // The balance grows by one per event, whatever v is: a kill worth 50 takes a score of 100 to
    // 150 but a balance of 7 to 8.
    unlockscore = saturating::add(unlockscore, 1);
    rt.store().setInt("unlock", unlockscore);
    rt.log.write(unlockscore);
}

void LevelTools::sweep(engine::Scene& scene, std::string_view tag) {
    for (engine::GameObject* o : scene.findAllWithTag(tag)) scene.destroy(*o);
}

void LevelTools::expireExplosions(engine::Scene& scene, float delay) {
    for (engine::GameObject* o : scene.findAllWithTag("patlama")) scene.destroy(*o, delay);
}

glm::vec3 LevelTools::dropPosition(engine::Random& random, glm::vec3 randomPos) {
    // Only x is drawn: an area of (6, 0, 16) gives an x between -6 and 6, with y 0 and z 16.
    return {random.range(-randomPos.x, randomPos.x), 0.0f, randomPos.z};
}

std::optional<int> LevelTools::levelNumber(std::string_view sceneName) {
    // from_chars accepts a leading minus, so "-3" has to be turned away here.
    if (sceneName.empty() || sceneName.front() < '0' || sceneName.front() > '9') return std::nullopt;
    int n = 0;
    const char* end = sceneName.data() + sceneName.size();
    auto [ptr, ec] = std::from_chars(sceneName.data(), end, n);
    // Rejects overflow and trailing text: "3pre" stops at the p, short of the end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

bool LevelTools::isLevelUpTo(std::string_view sceneName, int last) {
    const auto n = levelNumber(sceneName);
    // Writing the number back rejects leading zeros: "07" reads as 7, but "7" is not "07".
    return n && *n >= 1 && *n <= last && std::to_string(*n) == sceneName;
}
