#include "Assets/Scripts/Shared/Balance.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/store/ProgressStore.h"

namespace balance {

int read(const engine::ProgressStore& store) { return store.getInt(kKey); }

int change(engine::ProgressStore& store, int delta) {
    const std::int64_t sum = static_cast<std::int64_t>(read(store)) + delta;
    const int value = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    store.setInt(kKey, value);
    return value;
}

std::string progressText(int balance, int price) {
    return "Unlock to " + std::to_string(balance) + "/" + std::to_string(price);
}

}  // namespace balance
