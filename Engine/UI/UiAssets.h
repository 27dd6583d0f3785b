#pragma once

namespace Engine {

class Resources;

// Lets templates name the UI's components: "Canvas", "RectTransform", "Image", "Text" and "Button".
// Registering twice changes nothing.
void RegisterUiAssets(Resources& resources);

} // namespace Engine
