#pragma once

#include "Engine/Render/Color.h"
#include "Engine/UI/RectLayout.h"
#include "Engine/UI/TextLayout.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Button;
class Canvas;
class GameObject;
class Graphic;
class Image;
class Scene;
class Text;
class Transform;
class UiSystem;
} // namespace Engine

namespace Sdk {

// Canvas sorting orders of the local SDKs' screens: over anything the game draws, as a phone shows an
// SDK's screen in a window above the game's.
inline constexpr std::int32_t kAdScreenSortingOrder = 30000;
inline constexpr std::int32_t kReviewScreenSortingOrder = 30100;
inline constexpr std::int32_t kDebuggerScreenSortingOrder = 30200;

// The scene's UI; installed here when the game has not done so yet, since an SDK screen must be
// drawn and pressed even in a scene without UI of its own.
Engine::UiSystem& EnsureUi(Engine::Scene& scene);

// A screen-space canvas on a new root object.
Engine::Canvas& CreateScreenCanvas(Engine::Scene& scene, std::string name, std::int32_t sortingOrder);

// Layouts: stretched over the parent; a box placed relative to the point `anchor` of the parent (both
// fractions), which is also the box's own pivot.
Engine::RectLayout FillParent();
Engine::RectLayout AnchoredBox(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

Engine::GameObject& AddRect(Engine::Transform& parent, std::string name, const Engine::RectLayout& layout);
Engine::Image& AddPanel(Engine::Transform& parent, std::string name, const Engine::RectLayout& layout,
                        Engine::Color color);
Engine::Text& AddLabel(Engine::Transform& parent, std::string name, const Engine::RectLayout& layout,
                       std::string text, std::int32_t fontSize, Engine::Color color,
                       Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);
// A button: a panel that takes the press, with a centred label.
Engine::Button& AddButton(Engine::Transform& parent, std::string name, const Engine::RectLayout& layout,
                          Engine::Color color, std::string label, std::int32_t fontSize,
                          std::function<void()> onClick);

// Where a graphic is on screen, in output pixels (origin bottom-left, y up); none while it is not
// drawn (inactive, disabled, or on a disabled canvas).
std::optional<Engine::UiRect> ScreenRectOf(const Engine::Scene& scene, const Engine::Graphic& graphic);

} // namespace Sdk
