#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Velkor::HyperCasual {

// Lets content name the ad service and the no-connection window ("AdService", "NoConnectionWindow").
// Registering twice changes nothing.
void RegisterAdComponents(Engine::ComponentRegistry& components);

} // namespace Velkor::HyperCasual
