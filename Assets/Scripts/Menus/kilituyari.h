#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
}  // namespace engine

// Says for a moment how a locked button opens: the locked binding of a level or mode button
// calls kilitmesaji with its text. A second press restarts the moment with the new text; the
// notice goes with the panel that carries this behaviour.
class kilituyari : public engine::Behaviour {
public:
    ENGINE_COMPONENT(kilituyari)

    engine::Ref<engine::GameObject> bildirim;  // shown while it speaks
    engine::Ref<engine::Label> yazi;
    float sure = 2.0f;  // seconds

    void reflect(engine::Fields& f) override;
    void onCreate() override;
    void onHide() override;
    void kilitmesaji(const std::string& metin);

private:
    engine::Sequence sustur(int no);
    int mesajno = 0;  // the latest message; an older one's end leaves it standing
};
