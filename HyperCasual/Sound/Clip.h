#pragma once

#include "HyperCasual/Sound/ClipRequest.h"
#include "HyperCasual/Sound/SoundManager.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace Engine {
class AudioClip;
class Log;
} // namespace Engine

namespace Velkor::HyperCasual {

// One entry of the clip cache: the load of one clip by name, how many channels hold it, and what
// the load gave (the clip, or the error that was logged for it).
class SoundManager::Clip {
public:
    using RankedList = std::list<SoundManager::Clip*>;

    // `log` receives the load error, once; it must outlive the entry.
    Clip(std::unique_ptr<ClipRequest> loadRequest, std::string name, bool useNativeAudio, Engine::Log& log);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const std::string& Name() const { return name_; }
    // The load error; none unless loading failed.
    const std::optional<std::runtime_error>& Exception() const { return exception_; }
    // The loaded clip; null until loading has succeeded.
    const std::shared_ptr<Engine::AudioClip>& AudioClip() const { return audioClip_; }
    bool useNativeAudio() const { return useNativeAudio_; }
    std::int32_t referenceCount() const { return referenceCount_; }

    bool Loading() const { return audioClip_ == nullptr && !exception_.has_value(); }
    bool Referenced() const { return referenceCount_ > 0; }
    // Seconds; 0 while there is no clip.
    float Length() const;

    void Refer() { ++referenceCount_; }
    void Release() { --referenceCount_; }

    // Polls the load; on completion takes the clip or records and logs the error. True when the clip
    // arrived in this call.
    bool ManualUpdate(float deltaTime);
    // Gives a finished load's asset back to the asset store and drops the request.
    void Dispose();

    // The entry's own node in the cache's ranking, so it moves and leaves without a search.
    RankedList::iterator ListNode;

private:
    void Fail(std::string message);

    std::int32_t referenceCount_ = 0;
    std::unique_ptr<ClipRequest> loadRequest_;
    bool useNativeAudio_;
    std::string name_;
    std::optional<std::runtime_error> exception_;
    std::shared_ptr<Engine::AudioClip> audioClip_;
    Engine::Log* log_;
};

} // namespace Velkor::HyperCasual
