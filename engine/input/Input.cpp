#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Input::axis(std::string_view name) const {
    int k = 0;
    float keys = 0.0f;
    if (name == "Horizontal") {
        k = 0;
        keys = static_cast<float>((key(Key::Right) || key(Key::D)) - (key(Key::Left) || key(Key::A)));
    } else if (name == "Vertical") {
        k = 1;
        keys = static_cast<float>((key(Key::Up) || key(Key::W)) - (key(Key::Down) || key(Key::S)));
    } else {
        return 0.0f;
    }
    // Whichever leans furthest wins, so a resting stick never holds back a pressed key.
    float best = keys;
    for (const float v : {pad_.dpad()[k], pad_.leftStick()[k]})
        if (std::abs(v) > std::abs(best)) best = v;
    return best;
}

void Input::touchEvent(int finger, TouchPhase phase, glm::vec2 position) { queued_.push_back({finger, phase, position}); }

void Input::mouseMoved(glm::vec2 position) {
    mousePosNext_ = position;
    if (mouseAsTouch && mouseHeldNext_) queued_.push_back({0, TouchPhase::Moved, position});
}

void Input::mouseButtonEvent(int button, bool pressed, glm::vec2 position) {
    mousePosNext_ = position;
    if (button != 0) return;
    if (pressed == mouseHeldNext_) return;
    mouseHeldNext_ = pressed;
    (pressed ? mouseDownQueued_ : mouseUpQueued_) = true;
    if (mouseAsTouch) queued_.push_back({0, pressed ? TouchPhase::Began : TouchPhase::Ended, position});
}

void Input::releaseAll() {
    for (auto& t : touches_) queued_.push_back({t.fingerId, TouchPhase::Canceled, t.position});
    if (mouseHeldNext_) mouseButtonEvent(0, false, mousePosNext_);
    keys_.releaseAll();
    pad_.releaseAll();
}

void Input::applyTouch(const Event& e, std::vector<int>& began, std::vector<Event>& deferred) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
    const bool startedNow = std::find(began.begin(), began.end(), e.finger) != began.end();
    switch (e.phase) {
    case TouchPhase::Began:
        if (it != touches_.end()) {
            // A new press on a finger still listed: end the old one first, begin next frame.
            deferred.push_back(e);
            return;
        }
        touches_.push_back({e.finger, e.pos, {0.0f, 0.0f}, TouchPhase::Began, e.pos});
        began.push_back(e.finger);
        return;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (it == touches_.end()) return;
        it->deltaPosition += e.pos - it->position;
        it->position = e.pos;
        if (!startedNow && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) it->phase = TouchPhase::Moved;
        return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (it == touches_.end()) return;
        if (startedNow) {
            // A tap shorter than a frame: it is seen as begun this frame and ended the next.
            deferred.push_back(e);
            return;
        }
        it->deltaPosition += e.pos - it->position;
        it->position = e.pos;
        it->phase = e.phase;
        return;
    }
}

void Input::beginFrame() {
    // Touches that ended last frame are gone; the others stand still until an event moves them.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    std::vector<int> began;
    std::vector<Event> deferred;
    std::vector<Event> events = std::move(queued_);
    queued_.clear();
    for (const Event& e : events) {
        if (!deferred.empty() && std::any_of(deferred.begin(), deferred.end(), [&](const Event& d) { return d.finger == e.finger; })) {
            deferred.push_back(e);  // keep each finger's events in order
            continue;
        }
        applyTouch(e, began, deferred);
    }
    queued_ = std::move(deferred);

    mouseDown_ = mouseDownQueued_;
    mouseUp_ = mouseUpQueued_;
    mouseHeld_ = mouseHeldNext_ || (mouseDown_ && mouseUp_);  // a click shorter than a frame reads as held once
    mouseDownQueued_ = mouseUpQueued_ = false;
    mousePos_ = mousePosNext_;
    focusLost_ = focusLostQueued_;
    focusLostQueued_ = false;
    menuFocus_ = false;
    pad_.beginFrame();
    keys_.beginFrame();
}

}  // namespace engine
