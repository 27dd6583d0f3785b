#pragma once

#include "HyperCasual/Sound/Clip.h"
#include "HyperCasual/Sound/ClipRequest.h"
#include "HyperCasual/Sound/SoundManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {
class AudioClip;
class Log;
} // namespace Engine

namespace Velkor::HyperCasual {

// The sound manager's clip cache: a clip per name, loaded asynchronously on first use, ranked by
// recent use, with the unheld entries beyond `cacheSize` unloaded from the least recently used end.
//
// The cache owns its entries; channels share them (so an entry unloaded under a holder never
// dangles) and count themselves in the entry's reference count.
class SoundManager::ClipManager {
public:
    // A non-empty root path gets a trailing "/"; an empty one leaves names as resource paths.
    // `log` must outlive the cache.
    ClipManager(std::optional<std::string> rootPath, std::int32_t cacheSize, ClipLoader loader,
                Engine::Log& log);
    ~ClipManager();
    ClipManager(const ClipManager&) = delete;
    ClipManager& operator=(const ClipManager&) = delete;

    // The entry for the name, made and loading when new; moved to the front of the ranking.
    const std::shared_ptr<SoundManager::Clip>& Load(const std::string& name, bool useNativeAudio);
    void Unload(SoundManager::Clip& clip);
    // Gives back a reference the caller took itself and unloads the entry once unheld and loaded.
    void TryUnload(const std::string& name);
    void UnloadUnused();
    // Polls the loads, then trims the cache down towards `cacheSize`.
    void ManualUpdate(float deltaTime);
    // Called with each clip as its load completes.
    void SetOnLoaded(std::function<void(const Engine::AudioClip&)> onLoaded) {
        onLoaded_ = std::move(onLoaded);
    }
    float GetClipLength(const std::string& name) const;
    bool IsLoading(const std::string& name) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(clips_.size()); }
    void Dispose();

    const std::string& rootPathPrefix() const { return rootPath_; }
    // Most recently used first.
    const SoundManager::Clip::RankedList& ranking() const { return rankedClips_; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using Table =
        std::unordered_map<std::string, std::shared_ptr<SoundManager::Clip>, NameHash, std::equal_to<>>;

    SoundManager::Clip* Find(std::string_view name) const;

    Table clips_;
    SoundManager::Clip::RankedList rankedClips_;
    std::int32_t cacheSize_;
    std::string rootPath_;
    ClipLoader loader_;
    Engine::Log* log_;
    std::function<void(const Engine::AudioClip&)> onLoaded_;
};

} // namespace Velkor::HyperCasual
