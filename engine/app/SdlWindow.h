#pragma once
#include <memory>
#include <string>

namespace engine {

class Application;

// The game's window: portrait, resizable, its picture letterboxed to 9:16 and drawn at the
// screen's full pixel density; F11 or Alt+Enter switch fullscreen. Feeds touches, mouse, keys
// and gamepads (plugged in and pulled out while it runs) to Input and runs the frame loop with
// vsync.
class SdlWindow {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Space Shooter";
        bool fullscreen = false;
    };

    // Null when there is no display to open a window on; `error` then says why in one line.
    static std::unique_ptr<SdlWindow> open(const Options& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Runs frames until the window is closed or the game quits (Runtime::quit); with
    // `seconds` above 0, also stops after that much game time. Returns the exit code.
    int run(Application& app, double seconds = 0.0);

    // The same loop for a caller that owns it (the browser calls step once per display frame):
    // start, then step until it says Stop, then finish.
    enum class Step {
        Paced,    // drawn, and the display's refresh paced it
        Unpaced,  // nothing paced it; a loop of its own waits for the rest of a 60th of a second
        Stop,
    };
    void start(Application& app, double seconds = 0.0);
    // Events, one frame of the game, and its picture.
    Step step(Application& app);
    void finish(Application& app);
    // Saves what the window shows at the first frame at or after that game time as a PNG.
    void captureAt(double gameTime, std::string path);

    struct Impl;

private:
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
