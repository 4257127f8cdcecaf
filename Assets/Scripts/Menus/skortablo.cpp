/*
 * Rewrites the result labels every frame from the scene's level controller and the stored record,
 * so a score that still changes stays current.
 */
#include "Assets/Scripts/Menus/skortablo.h"

#include <string>

#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Shared/LevelRecord.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"

REGISTER_BEHAVIOUR(skortablo);

void skortablo::reflect(engine::Fields& f) {
    f("sonuc", sonuc);
    f("odul", odul);
}

void skortablo::onUpdate() {
    const LevelControl* control = LevelControl::findController(scene());
    // A scene without a controller shows a score of 0.
    const int score = control ? control->score : 0;
    const int best = levelrecord::best(runtime().store(), scene().name());
    if (sonuc) sonuc->text = "Score: " + std::to_string(score) + "    Best: " + std::to_string(best);
    // Integer division drops the remainder: a score of 47 shows +4.
    if (odul) odul->text = "Reward: +" + std::to_string(score / 10) + " points";
}
