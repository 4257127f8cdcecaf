/*
 * Spaces one snap point per child evenly over 0 to 1, follows the bar while a button or finger is
 * down, and afterwards pulls it towards the page it was left near.
 */
#include "Assets/Scripts/kayanmenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"

REGISTER_BEHAVIOUR(kayanmenu);

void kayanmenu::reflect(engine::Fields& f) { f("scrollbar", scrollbar); }

bool kayanmenu::held() const {
    engine::Input& in = runtime().input();
    if (in.mouseButton(0)) return true;
    for (const engine::Touch& t : in.touches())
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) return true;
    return false;
}

void kayanmenu::onUpdate() {
    const std::size_t n = gameObject().children().size();
    // With fewer than two pages there is no distance between snap points, so nothing snaps.
    const float d = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    // Filled before the scrollbar check, so snapPoints() is right even without a bar.
    pos.resize(n);
    for (std::size_t i = 0; i < n; ++i) pos[i] = d * static_cast<float>(i);
    if (!scrollbar) return;
    if (held()) {
        scroll_pos = scrollbar->value;
        return;
    }
    if (n < 2) return;
    // scroll_pos stays fixed during the pull, so the target cannot change midway. With five pages
    // d is 0.25 and each window reaches 0.05 either side: a bar left at 0.53 moves to 0.524 in the
    // first frame, one left at 0.6 stays put.
    for (float p : pos) {
        if (scroll_pos > p - d / 5.0f && scroll_pos < p + d / 5.0f)
            scrollbar->setValue(scrollbar->value + (p - scrollbar->value) * 0.2f);
    }
}
