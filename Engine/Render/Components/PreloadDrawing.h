#pragma once

namespace Engine {

class GameObject;

// Loads what the renderers under `root` (inactive ones too) will draw with, meshes and textures, and
// gives particle systems room for what they emit, so that objects showing up in play (hook points,
// pieces, effects, jets) load and allocate nothing on their first frames on screen.
void PreloadDrawing(GameObject& root);

} // namespace Engine
