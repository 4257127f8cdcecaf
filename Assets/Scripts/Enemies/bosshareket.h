#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

// A boss wanders between its waypoints at a speed drawn anew every frame, picking another
// waypoint at random (perhaps the same one) each time it arrives.
class bosshareket : public engine::Behaviour {
public:
    ENGINE_COMPONENT(bosshareket)

    float speed = 0.0f;                                  // this frame's speed
    float altspeed = 0.0f, ustspeed = 0.0f;              // its bounds
    std::vector<engine::Ref<engine::GameObject>> movePoints;
    int randomPos = 0;                                   // the waypoint it heads for

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onUpdate() override;

private:
    int pickWaypoint();

    // Hands the list to the field visitors through an object that lives as long as the
    // behaviour: copying a template keeps the address of the list's accessor between two
    // visits, and the one Fields makes for a vector lives only for the first.
    struct Waypoints final : engine::ListAccess {
        explicit Waypoints(std::vector<engine::Ref<engine::GameObject>>& l) : list(l) {}
        std::vector<engine::Ref<engine::GameObject>>& list;
        std::size_t size() const override { return list.size(); }
        void resize(std::size_t n) override { list.resize(n); }
        void element(std::size_t i, engine::Fields& f) override { f("", list[i]); }
    };
    Waypoints waypoints_{movePoints};
};
