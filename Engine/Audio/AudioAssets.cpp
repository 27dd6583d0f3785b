#include "Engine/Audio/AudioAssets.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioDecoder.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/WavDecoder.h"
#include "Engine/Storage/MappedFile.h"

#include <memory>

namespace Engine {
namespace {

// Worker half: read and decode. Main-thread half: wrap the samples; the buffer follows at first play.
// A WAV whose data already is 16-bit PCM is not decoded at all: the clip plays from the mapped file,
// so its samples take no heap beside the copy OpenAL makes.
AssetFinish PrepareClip(const AssetSource& source) {
    std::shared_ptr<const MappedFile> file = source.MapBytes();
    if (LooksLikeWav(file->bytes())) {
        if (const auto view = ViewWavSamples(file->bytes())) {
            return [file, view = *view, name = source.resourcePath,
                    path = source.file](Resources&) -> std::shared_ptr<const void> {
                return std::make_shared<const AudioClip>(name, view.samples, view.channels, view.frequency,
                                                         file, path);
            };
        }
    }
    auto pcm = std::make_shared<AudioPcm>(DecodeAudio(file->bytes()));
    return [pcm, name = source.resourcePath](Resources&) -> std::shared_ptr<const void> {
        return std::make_shared<const AudioClip>(name, std::move(*pcm));
    };
}

} // namespace

void RegisterAudioAssets(Resources& resources) {
    if (!resources.HasLoader(typeid(AudioClip))) {
        resources.AddLoader<AudioClip>(".wav", &PrepareClip);
        resources.AddLoader<AudioClip>(".ogg", &PrepareClip);
    }
    ComponentRegistry& components = resources.components();
    components.RegisterOnce<AudioSource>("AudioSource");
    components.RegisterOnce<AudioListener>("AudioListener");
}

} // namespace Engine
