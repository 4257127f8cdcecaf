#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/Widget.h"

namespace engine {

// A line (or lines) of text inside its rect, centred vertically. Behaviours rewrite `text`
// every frame; the renderer caches what it drew, so an unchanged text costs nothing.
class Label : public Widget {
public:
    ENGINE_COMPONENT(Label)

    enum class Align { Left, Center, Right };

    std::string text;
    float fontSize = 32.0f;  // reference pixels
    glm::vec4 color{1.0f};
    std::string align = "center";  // "left", "center" or "right"
    bool bold = false;
    // Long text breaks into lines at the rect's width; explicit newlines always break.
    bool wrap = true;

    void setText(std::string t) { text = std::move(t); }
    // The authored alignment; anything unknown reads as centred (content checks it on load).
    Align alignment() const;

    void reflect(Fields& f) override;
    std::optional<std::string> contentError() const override;
};

}  // namespace engine
