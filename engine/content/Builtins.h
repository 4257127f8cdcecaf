#pragma once

namespace engine {

// Registers the engine's own components (bodies, volumes, widgets, renderers, sounds) with the
// registry. Explicit, because a linker drops unreferenced objects of a static library.
void registerEngineComponents();

}  // namespace engine
