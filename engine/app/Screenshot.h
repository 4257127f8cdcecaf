#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

namespace engine {

class Runtime;

// Draws frames with SDL's software renderer into memory: no window, no display and no GPU,
// so headless runs, tests and benchmarks see the same picture the window shows.
class Screenshot {
public:
    // An offscreen picture of width x height pixels.
    Screenshot(int width, int height);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    // Empty when the picture could be made, else why not; drawing then does nothing.
    const std::string& error() const;
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the runtime's current scene over the whole picture; Runtime::screenSize is
    // stretched onto it, so give both the same size for a pixel-true picture.
    void draw(Runtime& runtime);
    // Writes the picture as a PNG; an error text when it cannot.
    std::optional<std::string> savePng(const std::string& path) const;
    // Red, green and blue (0 to 255) of a pixel, origin at the bottom left like the screen.
    glm::ivec3 pixel(int x, int y) const;

    // What the last draw put on the screen.
    std::size_t meshesDrawn() const;
    std::size_t trianglesDrawn() const;
    std::size_t particlesDrawn() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_;
    int height_;
};

}  // namespace engine
