#include "engine/app/InputRouting.h"
#include "engine/app/KeyRouting.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// What one finger pressed when it went down; it keeps getting that finger's events until it
// lifts, wherever it moves. Refs, because either side may be destroyed mid-press.
struct Press {
    int finger = 0;
    Ref<Widget> widget;
    Ref<GameObject> object;
};

}  // namespace

struct InputRouter::State {
    long long loads = -1;
    std::vector<Press> presses;
    KeyRouter keys;
};

namespace {

using RouterState = InputRouter::State;

void send(GameObject& o, void (Behaviour::*hook)()) {
    std::vector<Behaviour*> targets;
    for (auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.push_back(b);
    const Ref<GameObject> alive(o);
    for (Behaviour* b : targets) {
        // An earlier hook may have hidden the object; a hidden object gets no calls.
        if (!alive || !o.activeInHierarchy()) return;
        (b->*hook)();
    }
}

class Router {
public:
    Router(Runtime& rt, RouterState& st) : rt_(rt), st_(st), scene_(rt.scene()) {}

    // False once a hook replaced the scene at once: everything laid out is gone.
    bool sceneKept() const { return rt_.scenes().loadCount() == st_.loads; }

    void route(const Touch& t) {
        switch (t.phase) {
        case TouchPhase::Began: begin(t); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: hold(t); break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: end(t); break;
        }
        // What this finger set off may have shown or hidden widgets: the next one looks again.
        layout_.reset();
    }

private:
    const std::vector<UiElement>& ui() {
        if (!layout_) layout_ = layoutUi(scene_, rt_.screenSize);
        return *layout_;
    }

    Press* find(int finger) {
        auto it = std::find_if(st_.presses.begin(), st_.presses.end(), [&](const Press& p) { return p.finger == finger; });
        return it == st_.presses.end() ? nullptr : &*it;
    }

    // What is pressed is what lay under the finger where it went down, even when it has moved
    // on within the same frame; the move then follows at once.
    void begin(const Touch& t) {
        Press p;
        p.finger = t.fingerId;
        if (const UiElement* hit = hitTest(ui(), t.startPosition)) {
            p.widget = hit->widget;
            remember(p);
            Widget* w = hit->widget;
            const UiRect rect = hit->rect;
            w->pointerDown(t.startPosition, rect);
            if (t.position != t.startPosition) w->pointerDrag(t.position, rect);
            return;
        }
        Camera* cam = Camera::main(scene_);
        if (!cam) return;
        const Ray ray = cam->screenPointToRay(t.startPosition);
        auto hit = scene_.physics().pointerRaycast(ray.origin, ray.direction);
        if (!hit) return;
        GameObject& o = *hit->trigger->pointerReceiver();
        p.object = o;
        remember(p);
        send(o, &Behaviour::onPointerDown);
    }

    void hold(const Touch& t) {
        Press* p = find(t.fingerId);
        if (!p) return;
        if (Widget* w = p->widget.get()) {
            const UiElement* e = findElement(ui(), w);
            if (!e) {
                // Hidden under the finger: the press is over, even if it shows again.
                p->widget = nullptr;
                w->pointerCancel();
            } else if (t.phase == TouchPhase::Moved) {
                w->pointerDrag(t.position, e->rect);
            }
        } else if (GameObject* o = p->object.get()) {
            if (o->activeInHierarchy()) send(*o, &Behaviour::onPointerDrag);
        }
    }

    void end(const Touch& t) {
        Press* p = find(t.fingerId);
        if (!p) return;
        Widget* w = p->widget.get();
        forget(t.fingerId);
        if (!w) return;
        const UiElement* e = findElement(ui(), w);
        if (!e || t.phase == TouchPhase::Canceled) {
            w->pointerCancel();
            return;
        }
        // The last stretch of movement arrives with the release.
        if (t.deltaPosition != glm::vec2(0.0f)) w->pointerDrag(t.position, e->rect);
        w->pointerUp(t.position, e->rect);
    }

    void remember(const Press& p) {
        forget(p.finger);
        st_.presses.push_back(p);
    }
    void forget(int finger) {
        std::erase_if(st_.presses, [&](const Press& p) { return p.finger == finger; });
    }

    Runtime& rt_;
    RouterState& st_;
    Scene& scene_;
    std::optional<std::vector<UiElement>> layout_;
};

}  // namespace

InputRouter::InputRouter() : state_(std::make_unique<State>()) {}
InputRouter::~InputRouter() = default;

void InputRouter::route(Runtime& rt) {
    if (!rt.scenes().hasCurrent()) return;
    RouterState& st = *state_;
    if (st.loads != rt.scenes().loadCount()) {
        // Presses never carry over into a new scene; its objects only see touches begun there.
        st.presses.clear();
        st.loads = rt.scenes().loadCount();
    }
    st.keys.route(rt);
    if (st.loads != rt.scenes().loadCount() || !rt.scenes().hasCurrent()) return;
    // Copied: hooks run while we walk, and a finger gone from the list (all input dropped)
    // ends its press silently.
    const std::vector<Touch> touches = rt.input().touches();
    std::erase_if(st.presses, [&](const Press& p) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.finger; });
    });
    if (touches.empty()) return;
    Router router(rt, st);
    for (const Touch& t : touches) {
        router.route(t);
        if (!router.sceneKept()) return;
    }
}

}  // namespace engine
