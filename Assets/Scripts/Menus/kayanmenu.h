#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Scrollbar;
class Widget;
struct Touch;
}  // namespace engine

// A scroll menu of pages, one page per child object. A finger swiped across the pages drags
// them with it, and once the player lets go (of the pages or of the bar) the bar closes in on
// a page by a fifth of the way each frame: the nearest one, or after a swipe the next one in
// its direction.
class kayanmenu : public engine::Behaviour {
public:
    ENGINE_COMPONENT(kayanmenu)

    // How far a finger travels over the pages, in reference pixels, before it is a swipe and
    // no longer a press on what it went down on.
    static constexpr float kSwipeSlop = 16.0f;

    engine::Ref<engine::Scrollbar> scrollbar;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;
    void onHide() override;

    const std::vector<float>& snapPoints() const { return pos; }

private:
    struct Swipe {
        int finger = 0;
        glm::vec2 start{0.0f};  // screen pixels
        float scale = 1.0f;     // screen pixels per reference pixel
        float startValue = 0.0f;
        engine::Ref<engine::Widget> pressed;  // what the finger went down on, among the pages
        bool moving = false;                  // past the slop
    };

    bool held() const;
    // The widget whose rect the pages are seen in: the nearest clipping one above them, else
    // their own.
    const engine::Widget* window() const;
    void trackSwipe();
    void beginSwipe(const engine::Touch& t);
    void moveSwipe(const engine::Touch& t);
    void endSwipe();
    std::size_t nearestPage(float value) const;

    float scroll_pos = 0.0f;  // where the player last left the bar
    float left_ = 0.0f;       // the bar's value as this menu left it last frame
    std::vector<float> pos;
    std::optional<Swipe> swipe_;
};
