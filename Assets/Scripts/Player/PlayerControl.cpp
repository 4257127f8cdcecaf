#include "Assets/Scripts/Player/PlayerControl.h"

#include <algorithm>
#include <string_view>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "Assets/Scripts/Shared/Saturating.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Trigger.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

REGISTER_BEHAVIOUR(PlayerControl);

namespace {

using Object = PlayerControl::Object;
using Member = Object PlayerControl::*;

void show(const Object& o, bool shown) {
    if (o) o->setActive(shown);
}

// What each weapon level adds; a level shows its own mounts and keeps all below it.
struct Mount {
    int level;
    Member first;
    Member second;
};
constexpr Mount kMounts[] = {
    {1, &PlayerControl::silah2, nullptr},
    {2, &PlayerControl::silah3, nullptr},
    {3, &PlayerControl::silah4, nullptr},
    {4, &PlayerControl::silah5, nullptr},
    {5, &PlayerControl::launcher1, &PlayerControl::roketkanat},
    {6, &PlayerControl::launcher2, nullptr},
    {7, &PlayerControl::launcher3, nullptr},
    {8, &PlayerControl::launcher4, nullptr},
    {9, &PlayerControl::launcher5, &PlayerControl::arkkanat},
    {10, &PlayerControl::launcher6, nullptr},
};

constexpr Member kGuns[] = {&PlayerControl::silah2, &PlayerControl::silah3, &PlayerControl::silah4,
                            &PlayerControl::silah5};

struct TimedWeapon {
    std::string_view tag;
    Member weapon;
    float seconds;
};
constexpr TimedWeapon kTimedWeapons[] = {
    {"surebonustag", &PlayerControl::minigun, 10.0f},
    {"laserbonustag", &PlayerControl::lasersilah, 15.0f},
    {"simsekbonustag", &PlayerControl::simsekgun, 10.0f},
    {"alevbonustag", &PlayerControl::alevsilah, 10.0f},
    {"jammertag", &PlayerControl::jammer, 10.0f},
    {"rokettag", &PlayerControl::roketbonus, 10.0f},
    {"buzbonustag", &PlayerControl::buzsilahbonus, 10.0f},
};

// The secret weapons that launch craft on a timer, by the support upgrade that selects them.
struct SecretWeapon {
    int upgrade;
    float PlayerControl::*counter;
    engine::Template PlayerControl::*craft;
    int xMin, xMax;   // integer x in [xMin, xMax)
    int zMin, zMax;   // integer z in [zMin, zMax); equal ends: a fixed depth
    float nextMin, nextMax;
    int maxCrafts;    // launches only while at most this many "upgradetag" objects exist; -1: any
};
constexpr SecretWeapon kSecretWeapons[] = {
    {6, &PlayerControl::bomberSayac, &PlayerControl::bombergemisi, -10, 10, -10, -10, 2.5f, 4.0f, -1},
    {7, &PlayerControl::minesayac, &PlayerControl::mine, -10, 10, 20, 40, 0.5f, 1.5f, -1},
    {8, &PlayerControl::elecronGunSayac, &PlayerControl::electronGun, -6, 6, 8, 8, 0.5f, 1.5f, 8},
};

bool touching(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// The screen rects the fighter's middle may not enter: each shown button grown by how far the
// drawn fighter reaches from its middle (`lo` below and left, `hi` above and right), those that
// touch joined into one, so the gap between two buttons lets nothing slip under them.
std::vector<engine::UiRect> keepOutAreas(engine::Scene& scene, glm::vec2 screen, glm::vec2 lo, glm::vec2 hi) {
    std::vector<engine::UiRect> areas;
    for (const engine::UiElement& e : engine::layoutUi(scene, screen)) {
        if (!dynamic_cast<const engine::Button*>(e.widget)) continue;
        const engine::UiRect seen = e.rect.intersect(e.clip);
        if (!seen.empty()) areas.push_back({seen.min - hi, seen.max - lo});
    }
    for (std::size_t i = 0; i < areas.size();) {
        auto other = std::find_if(areas.begin() + static_cast<std::ptrdiff_t>(i) + 1, areas.end(),
                                  [&](const engine::UiRect& r) { return touching(areas[i], r); });
        if (other == areas.end()) {
            ++i;
            continue;
        }
        areas[i] = {glm::min(areas[i].min, other->min), glm::max(areas[i].max, other->max)};
        areas.erase(other);
        i = 0;
    }
    return areas;
}

// `p` moved out of `area` the shortest way that stays inside `allowed` (the shortest way at all
// when none does); a point outside the area stays where it is.
glm::vec2 pushedOut(glm::vec2 p, const engine::UiRect& area, const engine::UiRect& allowed) {
    if (!(p.x > area.min.x && p.x < area.max.x && p.y > area.min.y && p.y < area.max.y)) return p;
    constexpr float kClear = 1.0f;  // a pixel beyond the edge, so rounding cannot bring it back in
    const glm::vec2 exits[] = {{area.min.x - kClear, p.y}, {area.max.x + kClear, p.y},
                               {p.x, area.min.y - kClear}, {p.x, area.max.y + kClear}};
    auto nearest = [&](bool onlyAllowed) {
        const glm::vec2* best = nullptr;
        for (const glm::vec2& e : exits) {
            if (onlyAllowed && !allowed.contains(e)) continue;
            if (!best || glm::length(e - p) < glm::length(*best - p)) best = &e;
        }
        return best;
    };
    const glm::vec2* exit = nearest(true);
    return exit ? *exit : *nearest(false);
}

}  // namespace

void PlayerControl::reflect(engine::Fields& f) {
    f("minX", minX);
    f("maxX", maxX);
    f("minZ", minZ);
    f("maxZ", maxZ);
    f("delayTime", delayTime);
    f("bullet", bullet);
    f("bulletOut", bulletOut);
    f("silah2", silah2);
    f("silah3", silah3);
    f("silah4", silah4);
    f("silah5", silah5);
    f("launcher1", launcher1);
    f("launcher2", launcher2);
    f("launcher3", launcher3);
    f("launcher4", launcher4);
    f("launcher5", launcher5);
    f("launcher6", launcher6);
    f("kalkanobjesi", kalkanobjesi);
    f("bonusefektobjesi", bonusefektobjesi);
    f("kalkan2", kalkan2);
    f("roketkanat", roketkanat);
    f("arkkanat", arkkanat);
    f("minigun", minigun);
    f("lasersilah", lasersilah);
    f("simsekgun", simsekgun);
    f("alevsilah", alevsilah);
    f("jammer", jammer);
    f("roketbonus", roketbonus);
    f("buzsilahbonus", buzsilahbonus);
    f("karadelikyoket", karadelikyoket);
    f("bluegunlauncher", bluegunlauncher);
    f("bombergemisi", bombergemisi);
    f("mine", mine);
    f("electronGun", electronGun);
    f("nWind", nWind);
}

void PlayerControl::onCreate() {
    scoreerisme = scene().findWithTag("GameControl");
    if (scoreerisme) controlscript = scoreerisme->getComponent<LevelControl>();
    if (engine::GameObject* cam = scene().findWithTag("ScreenShake")) shakeolustur = cam->getComponent<shakeScript1>();
    fizik = gameObject().getComponent<engine::Body>();
    aud = gameObject().getComponent<engine::AudioSource>();
    show(kalkan2, false);
    auto& store = runtime().store();
    bonussayaci = store.getInt("bonussayisi");
    const int upgrade = store.getInt("hangiupgrade");
    show(bluegunlauncher, upgrade == 5);
    show(nWind, upgrade == 9);
}

void PlayerControl::onUpdate() {
    fireMainGun();
    const engine::Input& in = runtime().input();
    // The directions belong to a menu while one holds the focus (an end panel over the level).
    const glm::vec2 steer = in.menuFocus() ? glm::vec2(0.0f) : glm::vec2(in.axis("Horizontal"), in.axis("Vertical"));
    if (in.touchCount() > 0) byStick_ = false;
    else if (steer != glm::vec2(0.0f)) byStick_ = true;
    // Any frame without exactly one finger ends the drag and leaves the rest of the step out,
    // unless the stick or the keys fly the fighter: they hold it as a finger on it does.
    if (in.touchCount() != 1) {
        dragging = false;
        if (!byStick_) return;
        followStick(steer);
    } else {
        followTouch();
    }
    clampToBounds();
    keepClearOfButtons();
    runtime().log.write(bonussayaci);
    showMountsUpTo(bonussayaci);
    runSecretWeapons();
}

void PlayerControl::fireMainGun() {
    const double now = runtime().time.time;
    if (!(now > bulletTime)) return;
    bulletTime = now + delayTime;
    if (bulletOut) spawn(bullet, bulletOut->transform().position());
    if (aud) aud->play();
}

void PlayerControl::followTouch() {
    const engine::Touch& touch = runtime().input().touch(0);
    engine::Camera* cam = engine::Camera::main(scene());
    if (touch.phase == engine::TouchPhase::Began) {
        if (shakeolustur) shakeolustur->cambasma();
        if (cam) {
            // Picked where the finger went down; a move within the same frame is dragged below.
            const engine::Ray ray = cam->screenPointToRay(touch.startPosition);
            // A volume on a child (the grip, the shield) picks the fighter that carries it.
            if (auto hit = scene().physics().pointerRaycast(ray.origin, ray.direction)) {
                engine::GameObject& picked = *hit->trigger->pointerReceiver();
                if (picked.compareTag("Player")) {
                    toDrag = picked;
                    dist = picked.transform().position().z - cam->transform().position().z;
                    const glm::vec3 p = cam->screenToWorld(touch.startPosition.x, touch.startPosition.y, dist);
                    fark = picked.transform().position() - p;
                    dragging = true;
                }
            }
        }
    }
    const bool moved = touch.phase == engine::TouchPhase::Moved ||
                       (touch.phase == engine::TouchPhase::Began && touch.position != touch.startPosition);
    if (dragging && moved && cam && toDrag) {
        const glm::vec3 q = cam->screenToWorld(touch.position.x, touch.position.y, dist);
        toDrag->transform().setPosition(q + fark);
    }
    if (dragging && (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)) {
        dragging = false;
        if (shakeolustur) shakeolustur->cambcekme();
    }
}

// Relative, as a drag is: the lean moves the fighter across the screen at about a thumb's pace,
// whatever its start, and the bounds and buttons hold it as they hold a dragged one.
void PlayerControl::followStick(glm::vec2 steer) {
    engine::Camera* cam = engine::Camera::main(scene());
    if (!fizik || !cam || steer == glm::vec2(0.0f)) return;
    const glm::vec3 at = cam->worldToScreen(fizik->position());
    const glm::vec2 to = glm::vec2(at) + steer * (kStickSpeed * runtime().screenSize.y * runtime().time.deltaTime);
    glm::vec3 world = cam->screenToWorld(to.x, to.y, at.z);
    world.y = 0.0f;
    fizik->setPosition(world);
}

void PlayerControl::clampToBounds() {
    if (!fizik) return;
    glm::vec3 p = fizik->position();
    p.x = p.x < minX ? minX : (p.x > maxX ? maxX : p.x);
    p.y = 0.0f;
    p.z = p.z < minZ ? minZ : (p.z > maxZ ? maxZ : p.z);
    fizik->setPosition(p);
}

// The fighter is drawn nowhere under a shown button: a finger there would press the button and
// lose the fighter, and the button would hide it.
void PlayerControl::keepClearOfButtons() {
    engine::Camera* cam = engine::Camera::main(scene());
    if (!fizik || !cam) return;
    const glm::vec3 middle = cam->worldToScreen(fizik->position());
    glm::vec2 lo(0.0f), hi(0.0f);
    const auto* hull = gameObject().getComponent<engine::MeshRenderer>();
    if (const engine::Mesh* mesh = hull ? hull->resolve() : nullptr; mesh && !mesh->vertices.empty()) {
        if (boundsOf_ != mesh) {
            boundsOf_ = mesh;
            hullMin_ = hullMax_ = mesh->vertices.front();
            for (const glm::vec3& v : mesh->vertices) {
                hullMin_ = glm::min(hullMin_, v);
                hullMax_ = glm::max(hullMax_, v);
            }
        }
        const glm::vec3 bmin = hullMin_, bmax = hullMax_;
        const glm::mat4 toWorld = transform().localToWorld() * glm::scale(glm::mat4(1.0f), hull->scale);
        lo = hi = glm::vec2(middle);
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) ? bmax.x : bmin.x, (corner & 2) ? bmax.y : bmin.y, (corner & 4) ? bmax.z : bmin.z);
            const glm::vec2 s(cam->worldToScreen(glm::vec3(toWorld * glm::vec4(local, 1.0f))));
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        lo -= glm::vec2(middle);
        hi -= glm::vec2(middle);
    }
    const glm::vec2 a(cam->worldToScreen(glm::vec3(minX, 0.0f, minZ)));
    const glm::vec2 b(cam->worldToScreen(glm::vec3(maxX, 0.0f, maxZ)));
    const engine::UiRect allowed{glm::min(a, b), glm::max(a, b)};
    glm::vec2 p(middle);
    for (const engine::UiRect& area : keepOutAreas(scene(), runtime().screenSize, lo, hi)) p = pushedOut(p, area, allowed);
    if (p == glm::vec2(middle)) return;
    glm::vec3 world = cam->screenToWorld(p.x, p.y, middle.z);
    world.y = 0.0f;
    fizik->setPosition(world);
}

void PlayerControl::showMountsUpTo(int level) {
    for (const Mount& m : kMounts) {
        if (m.level > level) break;
        show(this->*m.first, true);
        if (m.second) show(this->*m.second, true);
    }
}

void PlayerControl::showMountsOf(int level) {
    for (const Mount& m : kMounts) {
        if (m.level != level) continue;
        show(this->*m.first, true);
        if (m.second) show(this->*m.second, true);
    }
}

void PlayerControl::runSecretWeapons() {
    const int upgrade = runtime().store().getInt("hangiupgrade");
    auto& random = runtime().random;
    for (const SecretWeapon& w : kSecretWeapons) {
        if (w.upgrade != upgrade) continue;
        float& counter = this->*w.counter;
        counter -= runtime().time.deltaTime;
        const bool room = w.maxCrafts < 0 || scene().countWithTag("upgradetag") <= static_cast<std::size_t>(w.maxCrafts);
        if (counter > 0.0f || !room) continue;
        const int x = random.range(w.xMin, w.xMax);
        const int z = w.zMin == w.zMax ? w.zMin : random.range(w.zMin, w.zMax);
        spawn(this->*w.craft, glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
        counter = random.range(w.nextMin, w.nextMax);
    }
}

void PlayerControl::onTriggerEnter(engine::Trigger& other) {
    engine::GameObject& o = other.gameObject();
    const long long frame = runtime().time.frameCount;
    if (handledFrame_ != frame) {
        handled_.clear();
        handledFrame_ = frame;
    }
    if (std::any_of(handled_.begin(), handled_.end(), [&](const Object& h) { return h.get() == &o; })) return;
    const std::string& tag = o.tag();
    if (tag == "bonus") {
        levelUp(o);
    } else if (tag == "kalkanbonustag") {
        shield(o);
    } else if (tag == "karadelik") {
        blackHole(o);
    } else if (!timedWeapon(o)) {
        return;
    }
    handled_.emplace_back(o);
}

void PlayerControl::levelUp(engine::GameObject& pickup) {
    spawn(bonusefektobjesi, transform().position());
    runtime().log.write("bonus alındı");
    destroy(pickup);
    bonussayaci = saturating::add(bonussayaci, 1);
    runtime().store().setInt("bonussayisi", bonussayaci);
    runtime().log.write(bonussayaci);
    if (bonussayaci >= 2 && bonussayaci <= 4) {
        start(silahduzen(bonussayaci));
    } else {
        showMountsOf(bonussayaci);
    }
}

void PlayerControl::shield(engine::GameObject& pickup) {
    spawn(bonusefektobjesi, transform().position());
    show(kalkanobjesi, true);
    destroy(pickup);
    if (kalkansayac++ == 0) show(kalkan2, true);
}

void PlayerControl::blackHole(engine::GameObject& hole) {
    if (controlscript) {
        controlscript->score = saturating::add(controlscript->score, runtime().random.range(750, 1000));
        runtime().store().setInt("inscore", controlscript->score);
    }
    runtime().log.write("karadelik temas");
    spawn(karadelikyoket, hole.transform().position());
    destroy(gameObject());
}

bool PlayerControl::timedWeapon(engine::GameObject& pickup) {
    for (const TimedWeapon& w : kTimedWeapons) {
        if (pickup.tag() != w.tag) continue;
        start(showFor(this->*w.weapon, w.seconds));
        destroy(pickup);
        return true;
    }
    return false;
}

// Takes the mounted guns down for a moment and brings them back with the new one beside them.
engine::Sequence PlayerControl::silahduzen(int level) {
    for (int i = 0; i < level - 1; ++i) show(this->*kGuns[i], false);
    co_await wait(0.1f);
    for (int i = 0; i < level; ++i) show(this->*kGuns[i], true);
}

engine::Sequence PlayerControl::showFor(Object weapon, float seconds) {
    show(weapon, true);
    co_await wait(seconds);
    show(weapon, false);
}
