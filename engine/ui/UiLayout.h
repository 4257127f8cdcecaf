#pragma once
// The one place where canvas units become screen pixels: input routing and drawing both use
// it, so what is drawn under the finger is what gets pressed.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Scene;
class Widget;

struct UiFrame {
    UiRect rect;         // screen pixels, origin bottom left
    float scale = 1.0f;  // screen pixels per reference pixel
};

// The canvas's reference area fitted into a screen of `screenSize` pixels keeping its aspect,
// centred (bars on the sides or at top and bottom when the aspects differ).
UiFrame canvasFrame(const Canvas& canvas, glm::vec2 screenSize);
// A widget's rect inside its parent's rect.
UiRect widgetRect(const Widget& widget, const UiRect& parent, float scale);

struct UiElement {
    Widget* widget = nullptr;
    UiRect rect;
    float scale = 1.0f;
    UiRect clip = UiRect::unbounded();  // the part of the screen it may be seen and pressed in
};

// Every shown widget of the scene's shown canvases in drawing order: canvases by sort order
// (then creation), each tree depth first, parents before children, siblings in order. Later
// elements are drawn over earlier ones. A widget wholly outside the rect of a clipping widget
// above it is left out.
std::vector<UiElement> layoutUi(Scene& scene, glm::vec2 screenSize);
// The top-most element under `p`, within its clip, whose widget takes the pointer; null if none.
const UiElement* hitTest(const std::vector<UiElement>& elements, glm::vec2 p);
// The element of `w`, or null when it is not laid out (hidden, destroyed, off every canvas).
const UiElement* findElement(const std::vector<UiElement>& elements, const Widget* w);

}  // namespace engine
