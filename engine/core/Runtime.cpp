/*
 * Builds and destroys the Runtime where Settings is complete, as its unique_ptr needs.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Scene.h"
#include "engine/core/Settings.h"

namespace engine {

Runtime::Runtime() : settings_(std::make_unique<Settings>()), scenes_(*this) {}

Runtime::~Runtime() = default;

}  // namespace engine
