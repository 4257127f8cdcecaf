#include "engine/app/InputRouting.h"

namespace engine {

void routeInput(Runtime&) {}

}  // namespace engine
