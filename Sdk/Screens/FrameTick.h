#pragma once

#include <functional>
#include <memory>

namespace Engine {
class Scene;
}

namespace Sdk {

// Runs `tick` with the frame's unscaled time once per frame, in the input phase (after the presses of
// that frame have been dispatched), for as long as `alive` has an owner. A local SDK keeps the token
// as a member, so its tick stops the moment it is destroyed even though the scene runs on.
void AddFrameTick(Engine::Scene& scene, std::weak_ptr<const bool> alive, std::function<void(double)> tick);

} // namespace Sdk
