/*
 * Follows one asynchronous load: ManualUpdate polls the request until it is done, then stores the
 * clip or, through Fail, an error, and either one ends Loading(). The request outlives the load so
 * that Dispose can hand the asset back.
 */
#include "HyperCasual/Sound/Clip.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"

namespace Velkor::HyperCasual {

SoundManager::Clip::Clip(std::unique_ptr<ClipRequest> loadRequest, std::string name, bool useNativeAudio,
                         Engine::Log& log)
    : loadRequest_(std::move(loadRequest)), useNativeAudio_(useNativeAudio), name_(std::move(name)),
      log_(&log) {}

SoundManager::Clip::~Clip() = default;

float SoundManager::Clip::Length() const {
    return audioClip_ != nullptr ? audioClip_->length() : 0.0f;
}

bool SoundManager::Clip::ManualUpdate(float /*deltaTime*/) {
    // The null check covers an entry disposed of before its load ended, for which Loading() stays
    // true.
    if (!Loading() || loadRequest_ == nullptr || !loadRequest_->isDone()) {
        return false;
    }
    if (!loadRequest_->hasAsset()) {
        Fail("can't load asset name=" + name_);
    } else if (auto clip = loadRequest_->audioClip()) {
        audioClip_ = std::move(clip);
        return true;
    } else {
        Fail("the asset is not AudioClip type=" + loadRequest_->assetTypeName());
    }
    return false;
}

void SoundManager::Clip::Fail(std::string message) {
    log_->Exception(message);
    exception_.emplace(std::move(message));
}

void SoundManager::Clip::Dispose() {
    // Only a finished load with an asset has something to give back. audioClip_ stays set for
    // channels still sharing the entry.
    if (loadRequest_ != nullptr && loadRequest_->isDone() && loadRequest_->hasAsset()) {
        loadRequest_->UnloadAsset();
    }
    loadRequest_.reset();
}

} // namespace Velkor::HyperCasual
