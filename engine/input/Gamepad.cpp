/*
 * Collects controller events into pending state and publishes it in beginFrame, so an event
 * arriving during a frame shows in the next one. Buttons go through ButtonStates, which also
 * remembers presses and releases within a frame, while an axis keeps just its latest value. Two
 * tables map text names to buttons and axes.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr std::pair<std::string_view, PadButton> kButtonNames[] = {
    {"a", PadButton::A}, {"b", PadButton::B}, {"x", PadButton::X}, {"y", PadButton::Y},
    {"back", PadButton::Back}, {"guide", PadButton::Guide}, {"start", PadButton::Start},
    {"leftstick", PadButton::LeftStick}, {"rightstick", PadButton::RightStick},
    {"leftshoulder", PadButton::LeftShoulder}, {"rightshoulder", PadButton::RightShoulder},
    {"dpup", PadButton::DpadUp}, {"dpdown", PadButton::DpadDown}, {"dpleft", PadButton::DpadLeft},
    {"dpright", PadButton::DpadRight},
};
constexpr std::pair<std::string_view, PadAxis> kAxisNames[] = {
    {"leftx", PadAxis::LeftX}, {"lefty", PadAxis::LeftY}, {"rightx", PadAxis::RightX},
    {"righty", PadAxis::RightY}, {"lefttrigger", PadAxis::LeftTrigger}, {"righttrigger", PadAxis::RightTrigger},
};

// Matches exactly, case included: "dpup" is found, "DPUP" gives nullopt.
template <class T, std::size_t N>
std::optional<T> named(const std::pair<std::string_view, T> (&table)[N], std::string_view name) {
    auto it = std::find_if(std::begin(table), std::end(table), [&](const auto& e) { return e.first == name; });
    if (it == std::end(table)) return std::nullopt;
    return it->second;
}

}  // namespace

std::optional<PadButton> Gamepad::buttonNamed(std::string_view name) { return named(kButtonNames, name); }
std::optional<PadAxis> Gamepad::axisNamed(std::string_view name) { return named(kAxisNames, name); }

glm::vec2 Gamepad::leftStick() const {
    const glm::vec2 raw(axis(PadAxis::LeftX), -axis(PadAxis::LeftY));
    // A corner reading of (1, 1) has length 1.41; the cap keeps the result within the unit circle.
    const float lean = std::min(glm::length(raw), 1.0f);
    // Radial, so a diagonal lean is not pulled onto the axes.
    if (lean <= kDeadZone) return glm::vec2(0.0f);
    // Rescales what lies past the dead zone: a lean of 0.625 gives (0.625 - 0.25) / 0.75 = 0.5.
    // The early return above also keeps a zero vector away from normalize.
    return glm::normalize(raw) * ((lean - kDeadZone) / (1.0f - kDeadZone));
}

glm::vec2 Gamepad::dpad() const {
    // Opposite directions held together cancel to 0.
    return {static_cast<float>(button(PadButton::DpadRight) - button(PadButton::DpadLeft)),
            static_cast<float>(button(PadButton::DpadUp) - button(PadButton::DpadDown))};
}

void Gamepad::connectedEvent(bool connected) {
    // Queues releases, so buttons held at unplugging report up in the next frame.
    if (!connected) releaseAll();
    connectedNext_ = connected;
}

void Gamepad::releaseAll() {
    buttons_.releaseAll();
    std::fill(std::begin(axesNext_), std::end(axesNext_), 0.0f);
}

void Gamepad::buttonEvent(PadButton b, bool pressed) {
    connectedNext_ = true;
    buttons_.event(idx(b), pressed);
}

void Gamepad::axisEvent(PadAxis a, float value) {
    connectedNext_ = true;
    const float lo = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger ? 0.0f : -1.0f;
    // clamp would let NaN through, so a non-finite value counts as centred.
    axesNext_[idx(a)] = std::isfinite(value) ? std::clamp(value, lo, 1.0f) : 0.0f;
}

void Gamepad::beginFrame() {
    connected_ = connectedNext_;
    buttons_.beginFrame();
    std::copy(std::begin(axesNext_), std::end(axesNext_), std::begin(axes_));
}

}  // namespace engine
