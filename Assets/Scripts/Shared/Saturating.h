#pragma once

// Every addition to a stored or shown integer (scores, the balance, counters) goes through here:
// the store may have been edited by hand, and a sum that wraps would turn a score negative.
namespace saturating {

// a + b, held within the range of int.
int add(int a, long long b);

}  // namespace saturating
