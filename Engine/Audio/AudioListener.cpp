/*
 * Passes the object's position, forward and up to the scene's AudioOutput, or does nothing without
 * one.
 */
#include "Engine/Audio/AudioListener.h"

#include "Engine/Audio/AudioOutput.h"
#include "Engine/Core/Scene.h"

namespace Engine {

void AudioListener::Follow() {
    if (auto* output = scene().FindService<AudioOutput>()) {
        output->SetListener(transform().position(), transform().forward(), transform().up());
    }
}

} // namespace Engine
