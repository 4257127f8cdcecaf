#pragma once
#include "engine/core/Behaviour.h"

// Counts the contacts of its volume and keeps the count as the score; the demo's proof that
// contacts, the store and the frame meet.
class DemoCounter : public engine::Behaviour {
public:
    ENGINE_COMPONENT(DemoCounter)

    int contacts = 0;

    void onCreate() override;
    void onTriggerEnter(engine::Trigger& other) override;

private:
    engine::Sequence announce();
};
