#pragma once
#include <glm/vec4.hpp>

#include "engine/ui/OpBinding.h"
#include "engine/ui/UiAction.h"
#include "engine/ui/Widget.h"

namespace engine {

// A pressable rectangle. A press that begins on it and is released on it calls the bound
// operation; released elsewhere, or hidden meanwhile, the press is cancelled. A button that
// is not interactable is still shown (dimmed) and still swallows presses; it calls only its
// locked binding (fields named locked...), which may say how it opens. Its caption is a Label
// child. Keys and a pad reach it by the focus (FocusNavigator) unless it is not `focusable`,
// and by its `action` ("back", "pause", "action1".."action3").
class Button : public Widget {
public:
    ENGINE_COMPONENT(Button)

    bool interactable = true;
    glm::vec4 normalColor{0.22f, 0.42f, 0.78f, 1.0f};
    glm::vec4 pressedColor{0.14f, 0.28f, 0.55f, 1.0f};
    glm::vec4 disabledColor{0.35f, 0.35f, 0.38f, 0.6f};
    bool rounded = true;
    OpBinding onClick;
    OpBinding onLocked;  // called instead, by a press on the button while it is not interactable
    static constexpr OpBinding::FieldNames kLockedNames{"lockedTarget",  "lockedComponent", "lockedOperation",
                                                        "lockedArgKind", "lockedIntArg",    "lockedFloatArg",
                                                        "lockedTextArg", "lockedAlsoCall"};
    std::string action;
    // False for a button with keys of its own in play (the pause and support buttons), so
    // that the directions stay with the game.
    bool focusable = true;

    // The authored action; None when it names none (content checks it on load).
    UiAction actionKind() const { return uiActionNamed(action).value_or(UiAction::None); }

    void setInteractable(bool on);
    // Held down by a pointer now (the pressed look).
    bool pressed() const { return presses_ > 0; }
    // The colour its current state shows.
    glm::vec4 currentColor() const;
    // Calls the bound operations at once, as a release on the button does: onClick while
    // interactable, else onLocked.
    void click();

    // Null when the binding resolves; content checks every button with it.
    std::optional<std::string> bindingError() const;

    void reflect(Fields& f) override;
    std::optional<std::string> contentError() const override;
    void onActivation(bool shown) override;

    bool takesPointer() const override { return true; }
    void pointerDown(glm::vec2 p, const UiRect& r) override;
    void pointerUp(glm::vec2 p, const UiRect& r) override;
    void pointerCancel() override;

private:
    int presses_ = 0;  // fingers holding it; a second finger may press the same button
    int lockedPresses_ = 0;  // fingers that went down on it while it was not interactable
};

}  // namespace engine
