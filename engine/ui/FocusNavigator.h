#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/UiAction.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button;

// Where the keys and the pad are in the UI: one widget of what a finger could press now,
// walked by direction, pressed by confirm. It follows what is shown: a panel opened over the
// focus takes it to the panel's first widget, and when the panel closes it goes back to the
// widget it was on; a widget gone hands it to the first left.
class FocusNavigator {
public:
    enum class Direction { Left, Right, Up, Down };

    // The widgets that can hold the focus, in drawing order: shown focusable interactable
    // buttons, and interactable sliders and scroll bars, seen on the screen within their clip,
    // whose middle a press would reach (nothing drawn over it takes the press), on the open
    // panel on top (the blocking panel under the last of them drawn; all when it has none).
    static std::vector<const UiElement*> candidates(const std::vector<UiElement>& ui, glm::vec2 screen);
    // The top-most interactable button with `action` that a press would reach; null if none.
    static Button* actionButton(const std::vector<UiElement>& ui, glm::vec2 screen, UiAction action);

    // Brings the focus up to date with `ui` (this frame's layout): kept on its widget while that
    // is a candidate, else moved to the first one. False when there is none.
    bool refresh(const std::vector<UiElement>& ui, glm::vec2 screen);
    Widget* focused() const { return focus_.get(); }
    // Puts the focus on `w` if it is one of this frame's candidates; false if it is not.
    bool focus(Widget& w);

    // The ring shows where the focus is; pointer use hides it until a key brings it back.
    bool ringShown() const { return ring_; }
    void showRing(bool on);

    // To the nearest candidate that way, by the layout; a focused slider, or a scroll bar along
    // its own axis, takes the step itself. Call refresh() first in the frame.
    void move(Direction d);
    // Presses the focused button, as a finger's release on it does.
    void confirm();

private:
    void focusOn(Widget* w);
    const UiElement* current() const;
    const UiElement* candidate(const Widget* w) const;
    // Where the focus goes when its widget is no candidate any more.
    Widget* replacement();

    // Widgets the focus left when a panel opened over them, the latest last.
    static constexpr std::size_t kReturns = 8;

    Ref<Widget> focus_;
    std::vector<Ref<Widget>> returns_;
    bool ring_ = false;
    std::vector<UiElement> candidates_;  // this frame's, from refresh()
};

}  // namespace engine
