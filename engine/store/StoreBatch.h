#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

using StoreValue = std::variant<int, float, std::string>;
using StoreEntries = std::map<std::string, StoreValue>;

// The changes of one flush, or of several merged, in the order that gives them their meaning:
// the wipe first, when there is one, then the writes made after it.
struct StoreBatch {
    bool wipe = false;
    StoreEntries writes;
    std::uint64_t last = 0;  // the newest flush it carries; flushes are numbered from 1

    bool empty() const { return !wipe && writes.empty(); }
    // Folds in a batch handed over after this one: the last value per key wins, and a wipe in
    // it deletes everything written before it.
    void mergeNewer(StoreBatch&& newer);
    // What the batch does to the entries it is written over.
    void applyTo(StoreEntries& entries) const;
};

}  // namespace engine
