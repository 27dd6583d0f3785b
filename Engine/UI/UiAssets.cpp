#include "Engine/UI/UiAssets.h"

#include "Engine/Assets/Resources.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace Engine {
namespace {

template <class T>
void RegisterOnce(ComponentRegistry& components, const char* name) {
    if (components.Find(typeid(T)) == nullptr) {
        components.Register<T>(name);
    }
}

} // namespace

void RegisterUiAssets(Resources& resources) {
    ComponentRegistry& components = resources.components();
    RegisterOnce<Canvas>(components, "Canvas");
    RegisterOnce<RectTransform>(components, "RectTransform");
    RegisterOnce<Image>(components, "Image");
    RegisterOnce<Text>(components, "Text");
    RegisterOnce<Button>(components, "Button");
}

} // namespace Engine
