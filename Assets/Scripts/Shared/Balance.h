#pragma once
#include <string>

namespace engine {
class ProgressStore;
}

// The point balance "unlock" that play earns and the shops spend.
namespace balance {

inline constexpr const char* kKey = "unlock";

int read(const engine::ProgressStore& store);
// Adds `delta` (a price is subtracted) and stores the sum, held within the integer range so
// that an edited store cannot make the arithmetic overflow. Returns the new balance.
int change(engine::ProgressStore& store, int delta);
// "Unlock to 120/200": how far the balance is from a price.
std::string progressText(int balance, int price);

}  // namespace balance
