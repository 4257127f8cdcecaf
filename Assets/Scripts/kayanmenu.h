#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Scrollbar;
}

// A scroll menu of pages, one page per child object: once the player lets go, a bar left near
// a page's snap point closes in on it by a fifth of the way each frame.
class kayanmenu : public engine::Behaviour {
public:
    ENGINE_COMPONENT(kayanmenu)

    engine::Ref<engine::Scrollbar> scrollbar;

    void reflect(engine::Fields& f) override;
    void onUpdate() override;

    const std::vector<float>& snapPoints() const { return pos; }

private:
    bool held() const;

    float scroll_pos = 0.0f;  // where the player last left the bar
    std::vector<float> pos;
};
