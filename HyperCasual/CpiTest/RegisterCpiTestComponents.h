#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Velkor::HyperCasual {

// Lets content name the CPI test kit, its launcher and the attribution wrapper it holds. Registering twice
// changes nothing.
void RegisterCpiTestComponents(Engine::ComponentRegistry& components);

} // namespace Velkor::HyperCasual
