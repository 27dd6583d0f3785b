/*
 * Keeps clips by name in a table that owns them and in a list of plain pointers ordered by recent
 * use. Load adds an entry or moves it to the front, and ManualUpdate completes loads and then
 * trims from the back. Both containers must change together, which Unload does for one entry and
 * Dispose for the whole cache. Apart from Dispose, entries go only when unreferenced and no longer
 * loading.
 */
#include "HyperCasual/Sound/ClipManager.h"

#include <iterator>

namespace Velkor::HyperCasual {

SoundManager::ClipManager::ClipManager(std::optional<std::string> rootPathValue, std::int32_t cacheSizeValue,
                                       ClipLoader loaderValue, Engine::Log& logValue)
    : cacheSize_(cacheSizeValue), rootPath_(rootPathValue.value_or("")), loader_(std::move(loaderValue)),
      log_(&logValue) {
    if (!rootPath_.empty()) {
        rootPath_ += '/';
    }
}

SoundManager::ClipManager::~ClipManager() {
    Dispose();
}

SoundManager::Clip* SoundManager::ClipManager::Find(std::string_view name) const {
    const auto found = clips_.find(name);
    return found != clips_.end() ? found->second.get() : nullptr;
}

const std::shared_ptr<SoundManager::Clip>& SoundManager::ClipManager::Load(const std::string& name,
                                                                           bool useNativeAudio) {
    if (const auto found = clips_.find(name); found != clips_.end()) {
        SoundManager::Clip& clip = *found->second;
        // Splicing moves the node without invalidating iterators, so ListNode stays correct. An
        // existing entry keeps the useNativeAudio it was made with.
        rankedClips_.splice(rankedClips_.begin(), rankedClips_, clip.ListNode);
        return found->second;
    }
    auto clip = std::make_shared<SoundManager::Clip>(loader_(rootPath_ + name), name, useNativeAudio, *log_);
    rankedClips_.push_front(clip.get());
    clip->ListNode = rankedClips_.begin();
    return clips_.emplace(name, std::move(clip)).first->second;
}

void SoundManager::ClipManager::Unload(SoundManager::Clip& clip) {
    // The table holds the last owning reference the cache has: keep the entry alive until the end.
    const auto found = clips_.find(clip.Name());
    // Comparing the address as well as the name protects a newer entry that has taken the name of
    // one already unloaded.
    if (found == clips_.end() || found->second.get() != &clip) {
        return;
    }
    const std::shared_ptr<SoundManager::Clip> keep = std::move(found->second);
    clips_.erase(found);
    rankedClips_.erase(clip.ListNode);
    clip.Dispose();
}

void SoundManager::ClipManager::TryUnload(const std::string& name) {
    SoundManager::Clip* clip = Find(name);
    if (clip == nullptr) {
        return;
    }
    clip->Release();
    // An entry still loading stays, and a later trim or UnloadUnused can take it.
    if (clip->referenceCount() <= 0 && !clip->Loading()) {
        Unload(*clip);
    }
}

void SoundManager::ClipManager::UnloadUnused() {
    for (auto node = rankedClips_.begin(); node != rankedClips_.end();) {
        // Taken first, because Unload erases the current node.
        const auto next = std::next(node);
        SoundManager::Clip& clip = **node;
        if (clip.referenceCount() <= 0 && !clip.Loading()) {
            Unload(clip);
        }
        node = next;
    }
}

void SoundManager::ClipManager::ManualUpdate(float deltaTime) {
    for (SoundManager::Clip* clip : rankedClips_) {
        if (clip->ManualUpdate(deltaTime) && onLoaded_) {
            // The callback must not unload this entry, since the loop stands on its node.
            onLoaded_(*clip->AudioClip());
        }
    }
    // From the least recently used end; held and loading entries are stepped over, so the cache
    // may stay above its size until they can go.
    if (rankedClips_.empty()) {
        return;
    }
    auto node = std::prev(rankedClips_.end());
    bool more = true;
    while (more && rankedClips_.size() > static_cast<std::size_t>(cacheSize_ < 0 ? 0 : cacheSize_)) {
        // Both the end test and the step back are worked out before Unload can erase the node.
        // With a size of 1 and A, B, C from newest to oldest, C held, C is passed over, B and A
        // go, and C remains.
        more = node != rankedClips_.begin();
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

// Ignores reference counts: channels that share an entry keep it alive, but the cache forgets it.
// A second call finds both containers empty, so the destructor may follow an explicit call.
void SoundManager::ClipManager::Dispose() {
    for (SoundManager::Clip* clip : rankedClips_) {
        clip->Dispose();
    }
    rankedClips_.clear();
    clips_.clear();
}

} // namespace Velkor::HyperCasual
