#include "Assets/Scripts/Enemies/isinlanma.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(isinlanma);

// One return is started every frame; the first to finish changes the scene and ends the rest.
void isinlanma::onUpdate() {
    sahne = runtime().store().getString("sahneismihafiza");
    start(back());
}

engine::Sequence isinlanma::back() {
    co_await wait(4.0f);
    // The stored name only ever goes to the catalog lookup: an unknown one loads nothing.
    runtime().scenes().load(sahne);
}
