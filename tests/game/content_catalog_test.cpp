#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

namespace {

// Every shipped scene builds: each reference, template and button binding resolves, and the
// build order names only scenes that exist, the opening scene first.
TEST(ShippedContentTest, EverySceneOfTheCatalogLoadsAndStepsAFrame) {
    testing_support::SceneFixture fx;
    ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt);
    const auto& catalog = fx.rt().scenes().catalog();
    ASSERT_FALSE(catalog.buildOrder().empty());
    EXPECT_EQ(catalog.buildOrder().front(), "intro");
    int loaded = 0;
    for (const std::string& name : catalog.names()) {
        SCOPED_TRACE(name);
        auto err = fx.rt().scenes().loadNow(name);
        ASSERT_EQ(err, std::nullopt) << *err;
        fx.step();
        ++loaded;
    }
    for (const char* level : {"1", "30", "60", "Menu", "gecis", "9999", "Endless", "1pre", "60pre"})
        EXPECT_TRUE(catalog.contains(level)) << level;
    std::printf("[content] %d scenes loaded and stepped\n", loaded);
}

}  // namespace
