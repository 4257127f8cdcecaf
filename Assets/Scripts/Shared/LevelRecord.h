#pragma once
#include <string>

namespace engine {
class ProgressStore;
}

// The best a level has been won with, kept in the store under the level's scene name: "yildiz12"
// holds the stars (0 to 3) and "rekor12" the score. An absent or nonsensical entry reads as 0
// (stars above 3 as 3); a record only ever rises.
namespace levelrecord {

constexpr int kMaxStars = 3;

int stars(const engine::ProgressStore& store, const std::string& level);
int best(const engine::ProgressStore& store, const std::string& level);
// Keeps `score` and `stars` where they beat what the level holds.
void keep(engine::ProgressStore& store, const std::string& level, int score, int stars);

}  // namespace levelrecord
