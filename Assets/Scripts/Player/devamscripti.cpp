/*
 * Compares the tag of whatever enters its trigger with a fixed list and, on a match, spawns the
 * effect at its own position, not at the visitor's.
 */
#include "Assets/Scripts/Player/devamscripti.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Trigger.h"

REGISTER_BEHAVIOUR(devamscripti);

namespace {
// Tags must match in full, and their order is irrelevant; a tag left out gives no flash.
constexpr std::string_view kAccepted[] = {"bonus",         "kalkanbonus",  "surebonustag", "laserbonustag",
                                          "simsekbonustag", "alevbonustag", "jammertag",    "rokettag",
                                          "buzbonustag",    "bomber"};
}  // namespace

void devamscripti::reflect(engine::Fields& f) { f("bonusefekti", bonusefekti); }

void devamscripti::onTriggerEnter(engine::Trigger& other) {
    const std::string& tag = other.gameObject().tag();
    if (std::find(std::begin(kAccepted), std::end(kAccepted), tag) != std::end(kAccepted))
        spawn(bonusefekti, transform().position());
}
