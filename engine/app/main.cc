#include <cstdio>

#include "engine/app/Application.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    if (auto err = engine::parseCommandLine(argc, argv, options)) {
        std::fprintf(stderr, "%s\n%s", err->c_str(), engine::commandLineHelp().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::commandLineHelp().c_str(), stdout);
        return 0;
    }
    engine::Application app;
    if (options.headless) return app.runHeadless(options);
    std::fputs("the window is not built yet; run with --headless\n", stderr);
    return 2;
}
