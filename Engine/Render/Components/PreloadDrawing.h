#pragma once

namespace Engine {

class GameObject;

// Loads what the renderers under `root` (inactive ones too) will draw with, meshes and textures, and
// gives particle systems and rope tubes room for what they hold, so that objects showing up in play
// (hook points, pieces, effects, jets, ropes) load and allocate nothing on their first frames on
// screen.
void PreloadDrawing(GameObject& root);

} // namespace Engine
