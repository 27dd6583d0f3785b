#pragma once

#include "HyperCasual/Sound/ClipRequest.h"

namespace Engine {
class Resources;
}

namespace Velkor::HyperCasual {

// The sound manager's clips through the engine's resources: an asynchronous load of the audio clip
// at a resource path (Content/ first, then the build's synthesised sounds), and the unload of that
// single asset when the cache lets its entry go.
class ResourcesClipLoader {
public:
    // `resources` must outlive every request the loader makes (the scene's service does).
    static ClipLoader For(Engine::Resources& resources);
};

} // namespace Velkor::HyperCasual
