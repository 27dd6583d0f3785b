#pragma once

namespace Engine {
class Resources;
}

namespace Stacker {

// Registers Stacker's components and the layer's that its scene uses, once per registry.
void RegisterStackerComponents(Engine::Resources& resources);

} // namespace Stacker
