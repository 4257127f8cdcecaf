#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::collide {

// Pair keys to places in a list, by open addressing with linear probing: the pair list of a crowd
// holds tens of thousands, and a node per entry (std::unordered_map) costs a cache miss per
// lookup. Key 0 marks a free bucket and cannot be stored.
class PairMap {
public:
    std::optional<std::uint32_t> find(std::uint64_t key) const {
        if (buckets_.empty()) return std::nullopt;
        for (std::size_t b = home(key);; b = (b + 1) & mask_) {
            if (buckets_[b].key == key) return buckets_[b].value;
            if (buckets_[b].key == 0) return std::nullopt;
        }
    }
    // Adds the key or gives it the new place.
    void set(std::uint64_t key, std::uint32_t value) {
        if (2 * (size_ + 1) > buckets_.size()) grow();
        std::size_t b = home(key);
        while (buckets_[b].key != 0 && buckets_[b].key != key) b = (b + 1) & mask_;
        if (buckets_[b].key == 0) ++size_;
        buckets_[b] = {key, value};
    }
    // Closes the gap by moving later entries of the probe run back: no tombstones, so lookups
    // stay short however many pairs come and go.
    void erase(std::uint64_t key) {
        if (buckets_.empty()) return;
        std::size_t b = home(key);
        while (buckets_[b].key != key) {
            if (buckets_[b].key == 0) return;
            b = (b + 1) & mask_;
        }
        --size_;
        for (std::size_t next = (b + 1) & mask_; buckets_[next].key != 0; next = (next + 1) & mask_) {
            // An entry may fill the gap only if its home is not between the gap and it.
            const std::size_t h = home(buckets_[next].key);
            if (((next - h) & mask_) >= ((next - b) & mask_)) {
                buckets_[b] = buckets_[next];
                b = next;
            }
        }
        buckets_[b] = {};
    }
    std::size_t size() const { return size_; }

private:
    struct Bucket {
        std::uint64_t key = 0;
        std::uint32_t value = 0;
    };
    std::size_t home(std::uint64_t key) const {
        // Stamps are serials: a multiplicative hash spreads neighbours over the table.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void grow() {
        std::vector<Bucket> old;
        old.swap(buckets_);
        const std::size_t n = old.empty() ? 64 : 2 * old.size();
        buckets_.assign(n, {});
        mask_ = n - 1;
        shift_ = 64;
        for (std::size_t m = n; m > 1; m >>= 1) --shift_;
        size_ = 0;
        for (const Bucket& b : old)
            if (b.key != 0) set(b.key, b.value);
    }

    std::vector<Bucket> buckets_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

}  // namespace engine::collide
