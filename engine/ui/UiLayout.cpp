/*
 * Turns the scene's canvases into one flat list of screen rects in drawing order, and searches
 * that list. layoutUi() gathers the scroll offsets first, then sorts the outermost canvases and
 * walks each tree, parents before children, so later elements lie over earlier ones. hitTest() and
 * findElement() return pointers into the given vector, valid only while it is unchanged.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

using Offsets = std::unordered_map<const GameObject*, glm::vec2>;

// The rects are passed by value, so a shift reaches this object and its subtree but not its
// siblings.
void walk(GameObject& o, UiRect parent, UiRect clip, float scale, const Offsets& offsets, std::vector<UiElement>& out) {
    if (!o.activeInHierarchy()) return;
    // The clip is not shifted with the parent rect, so scrolled content moves beneath a window
    // that stays put.
    if (auto it = offsets.find(&o); it != offsets.end()) {
        parent.min += it->second * scale;
        parent.max += it->second * scale;
    }
    UiRect inner = parent;
    UiRect innerClip = clip;
    bool first = true;
    for (auto& c : o.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w) continue;
        const UiRect r = widgetRect(*w, parent, scale);
        // A widget outside the clip is left out of the list, yet its rect still places the
        // children.
        if (r.overlaps(clip)) out.push_back({w, r, scale, clip});
        // Children hang from the object's first widget, and are clipped by it.
        if (first) {
            inner = r;
            if (w->clipsChildren) innerClip = clip.intersect(r);
        }
        first = false;
    }
    // Children may reach beyond their parent's rect, so each is tested on its own.
    for (GameObject* child : o.children()) walk(*child, inner, innerClip, scale, offsets, out);
}

}  // namespace

UiFrame canvasFrame(const Canvas& canvas, glm::vec2 screen) {
    const glm::vec2 ref = canvas.referenceResolution;
    if (ref.x <= 0.0f || ref.y <= 0.0f) return {{{0.0f, 0.0f}, screen}, 1.0f};
    // The smaller ratio fits the whole canvas on the screen: 720 x 1280 on 1080 x 2400 gives scale
    // 1.5, a 1080 x 1920 frame and 240 left free above and below.
    const float scale = std::min(screen.x / ref.x, screen.y / ref.y);
    const glm::vec2 size = ref * scale;
    const glm::vec2 min = 0.5f * (screen - size);
    return {{min, min + size}, scale};
}

UiRect widgetRect(const Widget& w, const UiRect& parent, float scale) {
    const glm::vec2 ps = parent.size();
    const glm::vec2 regionMin = parent.min + w.anchorMin * ps;
    const glm::vec2 region = (w.anchorMax - w.anchorMin) * ps;
    const glm::vec2 size = region + w.size * scale;
    // The pivot point is placed first and the rect laid round it. In a parent 400 wide, with both
    // anchors and pivot at 0.5, size 100 and position 0 at scale 1, it stands at 200 and the rect
    // spans 150 to 250.
    const glm::vec2 at = regionMin + region * w.pivot + w.position * scale;
    const glm::vec2 min = at - size * w.pivot;
    return {min, min + size};
}

std::vector<UiElement> layoutUi(Scene& scene, glm::vec2 screenSize) {
    std::vector<GameObject*> roots;
    Offsets offsets;
    for (auto& up : scene.objects()) {
        GameObject& o = *up;
        if (!o.activeInHierarchy()) continue;
        for (auto& c : o.components()) {
            if (auto* bar = dynamic_cast<Scrollbar*>(c.get())) {
                // Added up, so two bars can move the same content, one each way.
                if (GameObject* target = bar->content.get()) offsets[target] += bar->contentOffset();
            }
        }
        // A canvas inside another is reached by the outer one's walk; as a root too it would be
        // laid out twice.
        if (o.getComponent<Canvas>() && !(o.parent() && o.parent()->getComponentInParent<Canvas>())) roots.push_back(&o);
    }
    // The object list is reordered by destruction, so creation order comes from the handles.
    std::sort(roots.begin(), roots.end(), [](const GameObject* a, const GameObject* b) {
        const int sa = a->getComponent<Canvas>()->sortOrder, sb = b->getComponent<Canvas>()->sortOrder;
        if (sa != sb) return sa < sb;
        // Canvases of equal sortOrder need this tie-break, as std::sort does not keep their order.
        return a->handle().serial < b->handle().serial;
    });
    std::vector<UiElement> out;
    for (GameObject* r : roots) {
        const UiFrame f = canvasFrame(*r->getComponent<Canvas>(), screenSize);
        walk(*r, f.rect, UiRect::unbounded(), f.scale, offsets, out);
    }
    return out;
}

const UiElement* hitTest(const std::vector<UiElement>& elements, glm::vec2 p) {
    // Searched from the last drawn back; a widget that takes no pointer lets the press through to
    // those below.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->widget->takesPointer() && it->rect.contains(p) && it->clip.contains(p)) return &*it;
    return nullptr;
}

const UiElement* findElement(const std::vector<UiElement>& elements, const Widget* w) {
    for (const UiElement& e : elements)
        if (e.widget == w) return &e;
    return nullptr;
}

}  // namespace engine
