#pragma once

#include "Engine/Input/PointerEventData.h"

namespace Engine {

// Components implement these to receive pointer events from the event system. The press goes to the
// nearest object (the hit one or an ancestor) with a down handler; the release goes back to the object
// that took the press, wherever the pointer is then; a click follows a release over the same object.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace Engine
