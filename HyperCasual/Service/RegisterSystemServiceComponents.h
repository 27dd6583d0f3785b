#pragma once

namespace Engine {
class Resources;
}

namespace Velkor::HyperCasual {

// Lets content name what the system service works with: the attribution wrapper,
// the sound manager, the ad service, the debug tools (hidden command, debug menu, FPS view),
// and render-pipeline settings assets by resource path (the resolution settings' candidates).
// Registering twice changes nothing.
void RegisterSystemServiceComponents(Engine::Resources& resources);

} // namespace Velkor::HyperCasual
