#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Scene;
}

namespace Velkor::HyperCasual {

// The identifiers under which a game is known to the ad-mediation and attribution services. Every
// identifier is absent here; a game supplies its own by deriving one class and registering it.
class AdKeys {
public:
    AdKeys() = default;
    virtual ~AdKeys() = default;

    virtual std::optional<std::string> MaxInterstitialAdUnitId() const { return std::nullopt; }
    virtual std::optional<std::string> MaxRewardedAdUnitId() const { return std::nullopt; }
    virtual std::optional<std::string> MaxBannerAdUnitId() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustAppToken() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustEngagementEventToken() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustLevelEndEventToken() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustLevelLoopEventToken() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustLevelStartEventToken() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustPurchaseEventToken() const { return std::nullopt; }
    virtual std::optional<std::string> AdjustSessionStartEventToken() const { return std::nullopt; }

    // A new instance of the game's key class registered in `scene`; without one, the error
    // "AdKeys の派生クラスが見当たりません。" in the scene's log and a base instance.
    static std::unique_ptr<AdKeys> Instantiate(Engine::Scene& scene);

    // Registers the game's one key class for Instantiate (a scene service; the last registration wins).
    template <class T>
    static void Register(Engine::Scene& scene) {
        Register(scene, [] { return std::unique_ptr<AdKeys>(std::make_unique<T>()); });
    }
    static void Register(Engine::Scene& scene, std::function<std::unique_ptr<AdKeys>()> factory);
};

} // namespace Velkor::HyperCasual
