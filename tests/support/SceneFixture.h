#pragma once
// A runtime with one scene built in code, stepped frame by frame with a fixed frame time.
#include <functional>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"

namespace testing_support {

class SceneFixture {
public:
    using Build = std::function<void(engine::Scene&)>;

    // Registers a scene named `name` made by `build` and loads it at once.
    engine::Scene& load(const std::string& name, Build build) {
        add(name, std::move(build));
        auto err = app.loadScene(name);
        if (err) throw std::runtime_error(*err);
        return rt().scene();
    }
    void add(const std::string& name, Build build) {
        rt().scenes().catalog().add(name, [build = std::move(build)](engine::Scene& s) -> std::optional<std::string> {
            build(s);
            return std::nullopt;
        });
    }
    void step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) app.frame(dt);
    }
    // Steps until `seconds` of game time have passed at dt per frame.
    void run(float seconds, float dt = 0.02f) {
        const double end = rt().time.time + seconds - 1e-6;
        while (rt().time.time < end) app.frame(dt);
    }
    engine::Runtime& rt() { return app.runtime(); }
    engine::Scene& scene() { return rt().scene(); }

    engine::Application app;
};

}  // namespace testing_support
