#include "Assets/Autopilot/AutopilotFinger.h"

#include "engine/input/Input.h"

void AutopilotFinger::press(engine::Input& in, glm::vec2 p) {
    in.touchEvent(kFinger, engine::TouchPhase::Began, p);
    pos_ = p;
    dragging_ = true;
    // The press must be seen as begun before it moves.
    busyFrames_ = 1;
}

void AutopilotFinger::moveTo(engine::Input& in, glm::vec2 p) {
    if (!dragging_ || p == pos_) return;
    in.touchEvent(kFinger, engine::TouchPhase::Moved, p);
    pos_ = p;
}

void AutopilotFinger::lift(engine::Input& in) {
    if (!dragging_) return;
    in.touchEvent(kFinger, engine::TouchPhase::Ended, pos_);
    dragging_ = false;
}

void AutopilotFinger::tap(engine::Input& in, glm::vec2 p) {
    lift(in);
    in.touchEvent(kFinger, engine::TouchPhase::Began, p);
    in.touchEvent(kFinger, engine::TouchPhase::Ended, p);
    pos_ = p;
    // Lift, press and release each take a frame of their own (Input defers them in order).
    busyFrames_ = 4;
}
