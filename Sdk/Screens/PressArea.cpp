#include "Sdk/Screens/PressArea.h"

namespace Sdk {

void PressArea::OnPointerClick(const Engine::PointerEventData& eventData) {
    if (eventData.button == Engine::InputButton::Left && onPress) {
        onPress();
    }
}

} // namespace Sdk
