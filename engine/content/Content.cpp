/*
 * Scans the assets folder into a ContentLibrary, then hands its scenes, their build order and the
 * optional settings to the runtime. A fault found by the scan returns before the catalog is
 * touched.
 */
#include "engine/content/Content.h"

#include <memory>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileText.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"

namespace engine {

std::filesystem::path defaultAssetsFolder() { return std::filesystem::path(SHOOTER_SOURCE_DIR) / "Assets"; }

std::optional<std::string> installContent(Runtime& runtime, const std::filesystem::path& assets) {
    auto lib = std::make_shared<ContentLibrary>(assets);
    if (auto err = lib->scan()) return err;
    auto& catalog = runtime.scenes().catalog();
    for (const std::string& name : lib->sceneNames()) {
        // Each builder shares ownership of the library, which thereby outlives this call for as
        // long as a builder is kept.
        catalog.add(name, [lib, name](Scene& scene) { return lib->build(name, scene); }, false);
    }
    catalog.setBuildOrder(lib->buildOrder());
    const auto settings = assets / "settings.json";
    std::error_code ec;
    if (std::filesystem::exists(settings, ec)) {
        std::string text;
        if (auto why = readFileText(settings, text)) return settings.string() + ": " + *why;
        if (auto err = runtime.settings().parse(text, settings.string())) return err;
    }
    return std::nullopt;
}

}  // namespace engine
