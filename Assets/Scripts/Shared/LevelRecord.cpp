/*
 * Keeps two store entries per level and corrects odd values on reading, so keep compares a new
 * result with the corrected record, not the raw entry.
 */
#include "Assets/Scripts/Shared/LevelRecord.h"

#include <algorithm>

#include "engine/store/ProgressStore.h"

namespace levelrecord {

namespace {
std::string starsKey(const std::string& level) { return "yildiz" + level; }
std::string bestKey(const std::string& level) { return "rekor" + level; }
}  // namespace

int stars(const engine::ProgressStore& store, const std::string& level) {
    return std::clamp(store.getInt(starsKey(level)), 0, kMaxStars);
}

int best(const engine::ProgressStore& store, const std::string& level) { return std::max(0, store.getInt(bestKey(level))); }

void keep(engine::ProgressStore& store, const std::string& level, int score, int won) {
    won = std::clamp(won, 0, kMaxStars);
    // Stars and score are judged apart: a higher score with fewer stars raises only the score. A
    // stored -5 reads as 0, so one star replaces it, while a stored 7 reads as 3 and stays.
    if (won > stars(store, level)) store.setInt(starsKey(level), won);
    if (score > best(store, level)) store.setInt(bestKey(level), score);
}

}  // namespace levelrecord
