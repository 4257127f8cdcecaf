#include "Assets/Scripts/Menus/kayanmenu.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widget.h"

REGISTER_BEHAVIOUR(kayanmenu);

namespace {

bool within(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

bool over(const engine::Touch& t) { return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled; }

}  // namespace

void kayanmenu::reflect(engine::Fields& f) { f("scrollbar", scrollbar); }

bool kayanmenu::held() const {
    engine::Input& in = runtime().input();
    if (in.mouseButton(0)) return true;
    for (const engine::Touch& t : in.touches())
        if (!over(t)) return true;
    return false;
}

void kayanmenu::onUpdate() {
    const std::size_t n = gameObject().children().size();
    // With fewer than two pages there is no distance between snap points, so nothing snaps.
    const float d = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    pos.resize(n);
    for (std::size_t i = 0; i < n; ++i) pos[i] = d * static_cast<float>(i);
    if (!scrollbar) return;
    // Moved since the last frame by something else (the keys page it): that is where it was left.
    if (scrollbar->value != left_) scroll_pos = scrollbar->value;
    trackSwipe();
    if (held()) {
        scroll_pos = scrollbar->value;
    } else if (n >= 2) {
        // Every release comes to rest on a page, never between two.
        const float p = pos[nearestPage(scroll_pos)];
        scrollbar->setValue(scrollbar->value + (p - scrollbar->value) * 0.2f);
    }
    left_ = scrollbar->value;
}

// A hidden menu sees no touches: a swipe under way is over, and is not picked up again.
void kayanmenu::onHide() { swipe_.reset(); }

std::size_t kayanmenu::nearestPage(float value) const {
    std::size_t best = 0;
    for (std::size_t i = 1; i < pos.size(); ++i)
        if (std::abs(pos[i] - value) < std::abs(pos[best] - value)) best = i;
    return best;
}

void kayanmenu::trackSwipe() {
    const std::vector<engine::Touch>& touches = runtime().input().touches();
    if (swipe_) {
        const engine::Touch* mine = nullptr;
        for (const engine::Touch& t : touches)
            if (t.fingerId == swipe_->finger) mine = &t;
        if (!mine) {
            swipe_.reset();  // the finger was dropped without a release
        } else {
            moveSwipe(*mine);
            if (over(*mine)) endSwipe();
        }
    }
    if (swipe_) return;
    for (const engine::Touch& t : touches) {
        if (t.phase != engine::TouchPhase::Began) continue;
        beginSwipe(t);
        if (swipe_) {
            moveSwipe(t);
            return;
        }
    }
}

const engine::Widget* kayanmenu::window() const {
    // The pages themselves move with the bar; the window they are seen through stays.
    for (const engine::GameObject* o = gameObject().parent(); o; o = o->parent())
        if (const auto* w = o->getComponent<engine::Widget>(); w && w->clipsChildren) return w;
    return gameObject().getComponent<engine::Widget>();
}

void kayanmenu::beginSwipe(const engine::Touch& t) {
    const engine::Widget* frame = window();
    if (!frame) return;
    const std::vector<engine::UiElement> ui = engine::layoutUi(scene(), runtime().screenSize);
    const engine::UiElement* seen = engine::findElement(ui, frame);
    if (!seen || !seen->rect.contains(t.position) || !seen->clip.contains(t.position)) return;
    Swipe s;
    if (const engine::UiElement* hit = engine::hitTest(ui, t.position)) {
        const bool ofThePages = within(hit->widget->gameObject(), gameObject());
        // Something drawn over the window that is not a page (the bar, a dialog) takes it.
        if (!ofThePages && hit > seen) return;
        if (ofThePages) s.pressed = hit->widget;
    }
    s.finger = t.fingerId;
    s.start = t.position;
    s.scale = seen->scale;
    s.startValue = scrollbar->value;
    swipe_ = s;
}

void kayanmenu::moveSwipe(const engine::Touch& t) {
    Swipe& s = *swipe_;
    const glm::vec2 travel = scrollbar->contentTravel;
    const float length2 = glm::dot(travel, travel);
    if (length2 <= 0.0f || s.scale <= 0.0f) return;
    const glm::vec2 moved = (t.position - s.start) / s.scale;  // reference pixels
    if (!s.moving) {
        if (std::abs(glm::dot(moved, travel)) < kSwipeSlop * std::sqrt(length2)) return;
        s.moving = true;
        // A swipe, not a press: the page button it began on must not fire on the release.
        if (engine::Widget* w = s.pressed.get()) w->pointerCancel();
    }
    // The pages follow the finger exactly.
    scrollbar->setValue(s.startValue + glm::dot(moved, travel) / length2);
}

void kayanmenu::endSwipe() {
    const Swipe s = *swipe_;
    swipe_.reset();
    if (!s.moving || pos.size() < 2) return;
    const std::size_t from = nearestPage(s.startValue);
    std::size_t to = nearestPage(scrollbar->value);
    const float moved = scrollbar->value - s.startValue;
    // A short flick still turns the page, once it goes past the slop.
    if (to == from) {
        if (moved > 0.0f && to + 1 < pos.size()) ++to;
        if (moved < 0.0f && to > 0) --to;
    }
    scroll_pos = pos[to];
}
