/*
 * Folds batches so that applying the merged one leaves the same entries as applying each in order.
 */
#include "engine/store/StoreBatch.h"

#include <utility>

namespace engine {

void StoreBatch::mergeNewer(StoreBatch&& newer) {
    if (newer.wipe) {
        *this = std::move(newer);
        return;
    }
    // An earlier wipe stays set: wipe, a=1, then a=2 merges to wipe, a=2.
    for (auto& [key, value] : newer.writes) writes.insert_or_assign(key, std::move(value));
    last = newer.last;
}

void StoreBatch::applyTo(StoreEntries& entries) const {
    if (wipe) entries.clear();
    for (const auto& [key, value] : writes) entries.insert_or_assign(key, value);
}

}  // namespace engine
