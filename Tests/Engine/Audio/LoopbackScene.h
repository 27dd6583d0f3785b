/*
 * Puts a scene and a loopback audio output together, so a test can add sources, render a stretch
 * of the mix as floats and measure it. The sources move on as the test renders, so results don't
 * depend on the wall clock. Clips and output share one sample rate, which keeps resampling out of
 * the measurements at normal pitch.
 */
#pragma once

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioOutput.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Scene.h"
#include "Signals.h"

#include <memory>
#include <string>
#include <vector>

// A scene whose audio output is a loopback device: the tests render the mix and measure it.
class LoopbackScene {
public:
    static constexpr std::int32_t kRate = 48000;

    explicit LoopbackScene(Engine::AudioSpeakers speakers = Engine::AudioSpeakers::Mono)
        : output(scene.AddService(std::make_unique<Engine::AudioOutput>(Config(speakers)))) {}

    static Engine::AudioOutputConfig Config(Engine::AudioSpeakers speakers) {
        Engine::AudioOutputConfig config;
        config.mode = Engine::AudioOutputMode::Loopback;
        config.sampleRate = kRate;
        config.speakers = speakers;
        return config;
    }

    Engine::AudioSource& AddSource(std::shared_ptr<Engine::AudioClip> clip, std::string name = "Source") {
        auto& source = scene.CreateGameObject(std::move(name)).AddComponent<Engine::AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }

    std::vector<float> Render(double seconds) {
        // The count is in frames: 0.05 s gives 2400, which is 2400 floats in mono and 4800
        // interleaved ones in stereo.
        return output.Render(static_cast<std::int32_t>(seconds * kRate));
    }

    static std::shared_ptr<Engine::AudioClip> SineClip(double hertz, double seconds, double amplitude = 1.0) {
        return Engine::AudioClip::FromSamples("sine", Signals::Sine(hertz, seconds, kRate, amplitude), 1,
                                              kRate);
    }

    // Must stay declared before output: members are initialized in this order, and output's
    // initializer calls scene.AddService.
    Engine::Scene scene;
    Engine::AudioOutput& output;
};
