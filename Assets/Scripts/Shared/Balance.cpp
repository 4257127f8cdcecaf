/*
 * Keeps the balance as one stored integer that is read afresh for each change: 100 with a delta of
 * -30 stores and returns 70. A price above the balance is not refused here; the sum goes below
 * zero.
 */
#include "Assets/Scripts/Shared/Balance.h"

#include "Assets/Scripts/Shared/Saturating.h"
#include "engine/store/ProgressStore.h"

namespace balance {

int read(const engine::ProgressStore& store) { return store.getInt(kKey); }

int change(engine::ProgressStore& store, int delta) {
    const int value = saturating::add(read(store), delta);
    store.setInt(kKey, value);
    return value;
}

std::string progressText(int balance, int price) {
    return "Unlock to " + std::to_string(balance) + "/" + std::to_string(price);
}

}  // namespace balance
