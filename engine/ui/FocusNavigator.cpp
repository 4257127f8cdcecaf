#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// A slider's value moves by this part of its range a step.
constexpr float kSliderSteps = 10.0f;

UiRect seenRect(const UiElement& e, glm::vec2 screen) { return e.rect.intersect(e.clip).intersect({{0.0f, 0.0f}, screen}); }

// A finger on the middle of what is seen of it would press it.
bool reachable(const std::vector<UiElement>& ui, const UiElement& e, glm::vec2 screen) {
    const UiRect seen = seenRect(e, screen);
    if (seen.empty()) return false;
    const UiElement* top = hitTest(ui, seen.center());
    return top && top->widget == e.widget;
}

bool takesFocus(const Widget* w) {
    // A locked button that says how it opens is worth reaching: pressing it tells the player why.
    if (const auto* b = dynamic_cast<const Button*>(w)) return b->focusable && (b->interactable || b->onLocked.bound());
    if (const auto* s = dynamic_cast<const Slider*>(w)) return s->interactable;
    if (const auto* s = dynamic_cast<const Scrollbar*>(w)) return s->interactable;
    return false;
}

glm::vec2 unit(FocusNavigator::Direction d) {
    switch (d) {
    case FocusNavigator::Direction::Left: return {-1.0f, 0.0f};
    case FocusNavigator::Direction::Right: return {1.0f, 0.0f};
    case FocusNavigator::Direction::Up: return {0.0f, 1.0f};
    case FocusNavigator::Direction::Down: return {0.0f, -1.0f};
    }
    return {0.0f, 0.0f};
}

// How far apart two intervals lie; 0 when they overlap.
float gap(float aMin, float aMax, float bMin, float bMax) { return std::max({0.0f, bMin - aMax, aMin - bMax}); }

// A step of a focused slider or scroll bar along its own axis; false when the widget has none
// that way and the focus moves on instead.
bool stepWidget(Widget& w, FocusNavigator::Direction d) {
    const bool horizontal = d == FocusNavigator::Direction::Left || d == FocusNavigator::Direction::Right;
    const float sign = d == FocusNavigator::Direction::Right || d == FocusNavigator::Direction::Up ? 1.0f : -1.0f;
    if (auto* s = dynamic_cast<Slider*>(&w)) {
        if (!horizontal) return false;
        s->setValueNotify(s->value + sign * (s->maxValue - s->minValue) / kSliderSteps);
        return true;
    }
    if (auto* bar = dynamic_cast<Scrollbar*>(&w)) {
        if (horizontal == bar->vertical) return false;
        // A page: the handle's own length along the free part of the track.
        const float h = std::clamp(bar->handleSize, 0.0f, 1.0f);
        const float page = h <= 0.0f ? 0.1f : h >= 1.0f ? 0.0f : std::min(1.0f, h / (1.0f - h));
        bar->setValue(bar->value + sign * page);
        return true;
    }
    return false;
}

// The blocking panel a widget sits on (the nearest above it), or null on a bare canvas.
const GameObject* panelOf(const Widget& w) {
    for (const GameObject* o = w.gameObject().parent(); o; o = o->parent())
        if (const auto* p = o->getComponent<Panel>(); p && p->blocksInput) return o;
    return nullptr;
}

bool within(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

}  // namespace

std::vector<const UiElement*> FocusNavigator::candidates(const std::vector<UiElement>& ui, glm::vec2 screen) {
    std::vector<const UiElement*> out;
    for (const UiElement& e : ui)
        if (takesFocus(e.widget) && reachable(ui, e, screen)) out.push_back(&e);
    if (out.empty()) return out;
    // Only the panel on top: one opened over another that still shows around it keeps the
    // focus to itself, as a dialog does.
    if (const GameObject* top = panelOf(*out.back()->widget))
        std::erase_if(out, [&](const UiElement* e) { return !within(e->widget->gameObject(), *top); });
    return out;
}

Button* FocusNavigator::actionButton(const std::vector<UiElement>& ui, glm::vec2 screen, UiAction action) {
    for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
        auto* b = dynamic_cast<Button*>(it->widget);
        if (b && b->interactable && b->actionKind() == action && reachable(ui, *it, screen)) return b;
    }
    return nullptr;
}

bool FocusNavigator::refresh(const std::vector<UiElement>& ui, glm::vec2 screen) {
    candidates_.clear();
    for (const UiElement* e : candidates(ui, screen)) {
        candidates_.push_back(*e);
        candidates_.back().rect = seenRect(*e, screen);
    }
    if (candidates_.empty()) {
        focusOn(nullptr);
        return false;
    }
    if (!current()) focusOn(replacement());
    return true;
}

Widget* FocusNavigator::replacement() {
    // Still shown, only covered: a panel opened over it, and the focus comes back once it closes.
    if (Widget* left = focus_.get(); left && left->gameObject().activeInHierarchy()) {
        if (returns_.size() == kReturns) returns_.erase(returns_.begin());
        returns_.emplace_back(left);
    }
    std::erase_if(returns_, [](const Ref<Widget>& r) { return !r; });
    for (auto it = returns_.rbegin(); it != returns_.rend(); ++it) {
        if (Widget* w = it->get(); candidate(w)) {
            returns_.erase(std::prev(it.base()), returns_.end());
            return w;
        }
    }
    return candidates_.front().widget;
}

bool FocusNavigator::focus(Widget& w) {
    if (!candidate(&w)) return false;
    focusOn(&w);
    return true;
}

void FocusNavigator::showRing(bool on) {
    ring_ = on;
    if (Widget* w = focus_.get()) w->setFocusRing(on);
}

void FocusNavigator::focusOn(Widget* w) {
    if (Widget* old = focus_.get(); old && old != w) old->setFocusRing(false);
    focus_ = w;
    if (w) w->setFocusRing(ring_);
}

const UiElement* FocusNavigator::current() const { return candidate(focus_.get()); }

const UiElement* FocusNavigator::candidate(const Widget* w) const {
    if (!w) return nullptr;
    auto it = std::find_if(candidates_.begin(), candidates_.end(), [&](const UiElement& e) { return e.widget == w; });
    return it == candidates_.end() ? nullptr : &*it;
}

void FocusNavigator::move(Direction d) {
    const UiElement* from = current();
    if (!from) return;
    if (stepWidget(*from->widget, d)) return;
    const glm::vec2 way = unit(d);
    const int across = way.x != 0.0f ? 1 : 0;  // the axis across the way
    const glm::vec2 c = from->rect.center();
    // Those in line with it (in its row, or its column) come first, the nearest of them; with
    // none in line, the nearest beside the way, the further aside the further away.
    struct Rank {
        bool aside = true;
        float score = std::numeric_limits<float>::max();
        float side = 0.0f;
        bool operator<(const Rank& o) const {
            if (aside != o.aside) return !aside;
            if (score != o.score) return score < o.score;
            return side < o.side;
        }
    };
    const UiElement* best = nullptr;
    Rank bestRank;
    for (const UiElement& e : candidates_) {
        if (e.widget == from->widget) continue;
        const glm::vec2 q = e.rect.center();
        // Its middle lies beyond the focused one's edge that way: one beside it, a little
        // higher or lower, is not above or below it.
        const float edge = glm::dot(from->rect.center(), way) + 0.5f * std::abs(glm::dot(from->rect.size(), way));
        if (glm::dot(q, way) - edge < 1.0f) continue;
        const float along = glm::dot(q - c, way);
        const float off = gap(from->rect.min[across], from->rect.max[across], e.rect.min[across], e.rect.max[across]);
        const Rank r{off > 0.0f, along + 2.0f * off, std::abs(q[across] - c[across])};
        if (!best || r < bestRank) {
            best = &e;
            bestRank = r;
        }
    }
    if (best) focusOn(best->widget);
}

void FocusNavigator::confirm() {
    const UiElement* e = current();
    if (!e) return;
    if (auto* b = dynamic_cast<Button*>(e->widget)) b->click();
}

}  // namespace engine
