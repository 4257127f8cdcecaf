/*
 * Picks the page's sync in an Emscripten build where PageSync is available, otherwise none.
 */
#include "engine/store/StoreSync.h"

#include "engine/store/PageSync.h"

namespace engine {

std::unique_ptr<StoreSync> StoreSync::forThisPlatform() {
#ifdef __EMSCRIPTEN__
    if (PageSync::available()) return std::make_unique<PageSync>();
#endif
    return nullptr;
}

}  // namespace engine
