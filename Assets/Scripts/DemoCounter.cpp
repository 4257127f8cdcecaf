/*
 * Counts trigger entries, copies the count into the store and logs it once a second from an
 * endless sequence.
 */
#include "Assets/Scripts/DemoCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(DemoCounter);

void DemoCounter::onCreate() {
    // Only "inscore" restarts from zero; "unlock" keeps what the store holds and grows by one per
    // contact.
    runtime().store().setInt("inscore", 0);
    start(announce());
}

void DemoCounter::onTriggerEnter(engine::Trigger&) {
    ++contacts;
    auto& store = runtime().store();
    store.setInt("inscore", contacts);
    store.setInt("unlock", store.getInt("unlock") + 1);
}

engine::Sequence DemoCounter::announce() {
    for (;;) {
        co_await wait(1.0f);
        runtime().log.write("contacts ", contacts);
    }
}
