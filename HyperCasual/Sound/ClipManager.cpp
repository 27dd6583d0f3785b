#include "HyperCasual/Sound/ClipManager.h"

#include <iterator>

namespace Velkor::HyperCasual {

SoundManager::ClipManager::ClipManager(std::optional<std::string> rootPathValue, std::int32_t cacheSizeValue,
                                       ClipLoader loaderValue, Engine::Log& logValue)
    : cacheSize(cacheSizeValue), rootPath(rootPathValue.value_or("")), loader(std::move(loaderValue)),
      log(&logValue) {
    if (!rootPath.empty()) {
        rootPath += '/';
    }
}

SoundManager::ClipManager::~ClipManager() {
    Dispose();
}

SoundManager::Clip* SoundManager::ClipManager::Find(std::string_view name) const {
    const auto found = clips.find(name);
    return found != clips.end() ? found->second.get() : nullptr;
}

const std::shared_ptr<SoundManager::Clip>& SoundManager::ClipManager::Load(const std::string& name,
                                                                           bool useNativeAudio) {
    if (const auto found = clips.find(name); found != clips.end()) {
        SoundManager::Clip& clip = *found->second;
        rankedClips.splice(rankedClips.begin(), rankedClips, clip.ListNode);
        return found->second;
    }
    auto clip = std::make_shared<SoundManager::Clip>(loader(rootPath + name), name, useNativeAudio, *log);
    rankedClips.push_front(clip.get());
    clip->ListNode = rankedClips.begin();
    return clips.emplace(name, std::move(clip)).first->second;
}

void SoundManager::ClipManager::Unload(SoundManager::Clip& clip) {
    // The table holds the last owning reference the cache has: keep the entry alive until the end.
    const auto found = clips.find(clip.Name());
    if (found == clips.end() || found->second.get() != &clip) {
        return;
    }
    const std::shared_ptr<SoundManager::Clip> keep = std::move(found->second);
    clips.erase(found);
    rankedClips.erase(clip.ListNode);
    clip.Dispose();
}

void SoundManager::ClipManager::TryUnload(const std::string& name) {
    SoundManager::Clip* clip = Find(name);
    if (clip == nullptr) {
        return;
    }
    clip->Release();
    if (clip->referenceCount() <= 0 && !clip->Loading()) {
        Unload(*clip);
    }
}

void SoundManager::ClipManager::UnloadUnused() {
    for (auto node = rankedClips.begin(); node != rankedClips.end();) {
        const auto next = std::next(node);
        SoundManager::Clip& clip = **node;
        if (clip.referenceCount() <= 0 && !clip.Loading()) {
            Unload(clip);
        }
        node = next;
    }
}

void SoundManager::ClipManager::ManualUpdate(float deltaTime) {
    for (SoundManager::Clip* clip : rankedClips) {
        clip->ManualUpdate(deltaTime);
    }
    // From the least recently used end; held and loading entries are stepped over, so the cache
    // may stay above its size until they can go.
    if (rankedClips.empty()) {
        return;
    }
    auto node = std::prev(rankedClips.end());
    bool more = true;
    while (more && rankedClips.size() > static_cast<std::size_t>(cacheSize < 0 ? 0 : cacheSize)) {
        more = node != rankedClips.begin();
        const auto previous = more ? std::prev(node) : node;
        SoundManager::Clip& clip = **node;
        if (clip.referenceCount() <= 0 && !clip.Loading()) {
            Unload(clip);
        }
        node = previous;
    }
}

float SoundManager::ClipManager::GetClipLength(const std::string& name) const {
    const SoundManager::Clip* clip = Find(name);
    return clip != nullptr ? clip->Length() : 0.0f;
}

bool SoundManager::ClipManager::IsLoading(const std::string& name) const {
    const SoundManager::Clip* clip = Find(name);
    return clip != nullptr && clip->Loading();
}

void SoundManager::ClipManager::Dispose() {
    for (SoundManager::Clip* clip : rankedClips) {
        clip->Dispose();
    }
    rankedClips.clear();
    clips.clear();
}

} // namespace Velkor::HyperCasual
