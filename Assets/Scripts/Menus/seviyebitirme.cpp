/*
 * Registers one named operation per level, all bound to bitir with their own number.
 */
#include "Assets/Scripts/Menus/seviyebitirme.h"

#include "Assets/Scripts/Shared/NumberedNames.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(seviyebitirme);

void seviyebitirme::reflect(engine::Fields& f) {
    for (int n = 1; n <= kLevels; ++n) numberedOp(f, numberedName("seviye", n, "bitir"), &seviyebitirme::bitir, n);
}

// Finishing level 12 stores 13; finishing level 3 after that stores 4.
void seviyebitirme::bitir(int level) { runtime().store().setInt("seviyeac", level + 1); }
