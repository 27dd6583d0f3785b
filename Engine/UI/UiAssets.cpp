/*
 * Ties each UI component class to the string that templates use for it; renaming a string here
 * would break any template that still uses the old one.
 */
#include "Engine/UI/UiAssets.h"

#include "Engine/Assets/Resources.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace Engine {
void RegisterUiAssets(Resources& resources) {
    ComponentRegistry& components = resources.components();
    components.RegisterOnce<Canvas>("Canvas");
    components.RegisterOnce<RectTransform>("RectTransform");
    components.RegisterOnce<Image>("Image");
    components.RegisterOnce<Text>("Text");
    components.RegisterOnce<Button>("Button");
}

} // namespace Engine
