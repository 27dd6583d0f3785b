#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class AudioClip;
}

namespace Velkor::HyperCasual {

// One asynchronous asset load as the sound manager's clip cache sees it. The cache polls it once a
// frame on the main thread; nothing here may block.
class ClipRequest {
public:
    virtual ~ClipRequest() = default;

    // True once the load has finished, with or without an asset.
    virtual bool isDone() = 0;
    // After the load: whether it produced an asset at all, the asset as an audio clip (null when
    // it is something else), and the asset's type name as the asset store reports it.
    virtual bool hasAsset() const = 0;
    virtual std::shared_ptr<Engine::AudioClip> audioClip() const = 0;
    virtual std::string assetTypeName() const = 0;
    // Hands the loaded asset back to the asset store; clip holders keep theirs alive.
    virtual void UnloadAsset() = 0;
};

// Starts the load of the asset at a resource path ("Sounds/HookThrow"). Never null.
using ClipLoader = std::function<std::unique_ptr<ClipRequest>(const std::string& resourcePath)>;

} // namespace Velkor::HyperCasual
