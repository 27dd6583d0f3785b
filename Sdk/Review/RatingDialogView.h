#pragma once

#include "Engine/Core/Ref.h"
#include "Engine/UI/RectLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Scene;
} // namespace Engine

namespace Sdk {

// The local review service's rating dialog: a dimmed screen, a card with five star buttons and a
// "Not now" button. A star press reports its count, "Not now" reports none; either closes the dialog
// (the owner destroys the view).
class RatingDialogView {
public:
    RatingDialogView(Engine::Scene& scene, const std::string& appName,
                     std::function<void(std::optional<std::int32_t> stars)> onClose);
    ~RatingDialogView();
    RatingDialogView(const RatingDialogView&) = delete;
    RatingDialogView& operator=(const RatingDialogView&) = delete;

    std::optional<Engine::UiRect> NotNowButtonScreenRect() const;
    // `stars` from 1 to 5.
    std::optional<Engine::UiRect> StarButtonScreenRect(std::int32_t stars) const;

private:
    Engine::Scene& scene_;
    Engine::Ref<Engine::GameObject> root_;
    Engine::Ref<Engine::Button> notNow_;
    std::array<Engine::Ref<Engine::Button>, 5> stars_;
};

} // namespace Sdk
