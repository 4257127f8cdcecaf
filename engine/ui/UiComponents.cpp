/*
 * Makes a temporary AutoRegister, passed false, for each UI component class named here. Each
 * temporary ends with its own statement, so only what constructing and destroying it does remains.
 */
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/MeshPicture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text3D.h"

namespace engine {

void registerUiComponents() {
    AutoRegister<Canvas>{false};
    AutoRegister<Panel>{false};
    AutoRegister<Label>{false};
    AutoRegister<Button>{false};
    AutoRegister<MeshPicture>{false};
    AutoRegister<Slider>{false};
    AutoRegister<Scrollbar>{false};
    AutoRegister<Text3D>{false};
}

}  // namespace engine
