#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Ref.h"

#include <cstdint>
#include <memory>

namespace Velkor::HyperCasual {

// Plays a game's effects through the started sound manager (SoundManager::Instance), by the clip's
// resource path, so the master level, the sound switch and the fade around ads act on them. Without a
// started manager (scene tests, tools) the clip plays on the source the game gives, as before.
namespace EffectPlayer {

void PlayOneShot(Engine::AudioSource* fallback, const std::shared_ptr<const Engine::AudioClip>& clip,
                 float pitch = 1.0f);

// Loads the clip into the started manager ahead of its first play (a level's effects, as the level
// starts), so that playing it later loads nothing. Without a manager it does nothing.
void Preload(const std::shared_ptr<const Engine::AudioClip>& clip);

} // namespace EffectPlayer

// One looping effect (an engine hum, a jet) that the game starts and stops as its state changes.
class LoopedEffect {
public:
    // Starts the clip looping unless this effect already plays; a muted manager plays nothing and
    // the next call tries again.
    void Play(Engine::AudioSource* fallback, const std::shared_ptr<const Engine::AudioClip>& clip);
    void Stop();
    bool Playing() const;

private:
    Engine::Ref<Engine::AudioSource> fallback_;
    std::int32_t channel_ = -1;
    // The clip playing on the manager's channel (held rather than its name: no copy per effect).
    std::shared_ptr<const Engine::AudioClip> clip_;
};

} // namespace Velkor::HyperCasual
