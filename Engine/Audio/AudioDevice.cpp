/*
 * Owns an OpenAL device with its one context, and the sources and buffers made on it. Opening
 * yields a ready device, or null and an error text. Calls that work on the context first make it
 * current, and names are listed as they are made so the destructor can delete what remains.
 * Listener changes are held back until a positional voice needs them. Resetting and rendering
 * share a mutex, so the device is not reconfigured in the middle of a mix.
 */
#include "Engine/Audio/AudioDevice.h"

#include "Engine/Audio/AlCoordinates.h"
#include "Engine/Audio/AlSoftExtensions.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Engine {
namespace {

// Extension entry points are looked up by name.
template <class Function>
Function LoadAlcFunction(ALCdevice* device, const char* name) {
    // Null when the library lacks the function, so the result must be tested before it is called.
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

std::vector<ALCint> Terminated(std::vector<ALCint> attributes) {
    if (attributes.empty() || attributes.back() != 0) {
        attributes.push_back(0);
    }
    return attributes;
}

} // namespace

std::shared_ptr<AudioDevice> AudioDevice::OpenPlayback(const std::string& name,
                                                       std::vector<ALCint> attributes, std::string& error) {
    // A null name asks OpenAL for the default device.
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (device == nullptr) {
        error = name.empty() ? "no default sound device" : "cannot open sound device '" + name + "'";
        return nullptr;
    }
    // From here the object owns the device, so a failed context closes it on return.
    std::shared_ptr<AudioDevice> opened(new AudioDevice(device, false, Terminated(std::move(attributes))));
    if (!opened->CreateContext(error)) {
        return nullptr;
    }
    return opened;
}

std::shared_ptr<AudioDevice> AudioDevice::OpenLoopback(std::vector<ALCint> attributes, std::string& error) {
#if !TARNWICK_AL_SOFT_EXTENSIONS
    (void)attributes;
    error = "the OpenAL library has no loopback devices";
    return nullptr;
#else
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        error = "the OpenAL library has no loopback devices";
        return nullptr;
    }
    // There is no device yet, so these are looked up with a null one.
    auto openLoopback = LoadAlcFunction<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto formatSupported =
        LoadAlcFunction<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    ALCdevice* device = openLoopback != nullptr ? openLoopback(nullptr) : nullptr;
    if (device == nullptr) {
        error = "cannot open a loopback device";
        return nullptr;
    }
    std::shared_ptr<AudioDevice> opened(new AudioDevice(device, true, Terminated(std::move(attributes))));
    ALCint rate = 0;
    ALCint channels = 0;
    ALCint type = 0;
    // Attributes are key and value pairs closed by a 0. With {key, value, 0} the size is 3: i = 0
    // reads the pair, and i = 2 fails 3 < 3, so the terminator is not taken for a key.
    for (std::size_t i = 0; i + 1 < opened->attributes_.size(); i += 2) {
        const ALCint key = opened->attributes_[i];
        const ALCint value = opened->attributes_[i + 1];
        rate = key == ALC_FREQUENCY ? value : rate;
        channels = key == ALC_FORMAT_CHANNELS_SOFT ? value : channels;
        type = key == ALC_FORMAT_TYPE_SOFT ? value : type;
    }
    // A format key that was left out is still 0 here, which is no valid format. Checking before
    // the context is made gives an error that names the rate.
    if (formatSupported == nullptr || formatSupported(device, rate, channels, type) == ALC_FALSE) {
        error = "the loopback device cannot render " + std::to_string(rate) + " Hz in the asked format";
        return nullptr;
    }
    if (!opened->CreateContext(error)) {
        return nullptr;
    }
    return opened;
#endif
}

AudioDevice::AudioDevice(ALCdevice* device, bool loopback, std::vector<ALCint> attributes)
    : device_(device), loopback_(loopback), attributes_(std::move(attributes)) {
    // Names are listed in storage made now, so making a source or buffer in play adds no node.
    sources_.reserve(kNamesReserved);
    buffers_.reserve(kNamesReserved);
    // alcResetDeviceSOFT comes with this extension; without it the pointer stays null and Reset
    // answers false.
    if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF") != ALC_FALSE) {
        resetDevice_ = LoadAlcFunction<ResetDeviceFunction>(device_, "alcResetDeviceSOFT");
    }
    if (loopback_) {
        renderSamples_ = LoadAlcFunction<RenderSamplesFunction>(device_, "alcRenderSamplesSOFT");
    }
}

bool AudioDevice::CreateContext(std::string& error) {
    // On failure the context stays null, and the destructor then only closes the device.
    context_ = alcCreateContext(device_, attributes_.data());
    if (context_ == nullptr) {
        error = "cannot create an audio context (ALC error " + std::to_string(alcGetError(device_)) + ")";
        return false;
    }
    MakeCurrent();
    return true;
}

AudioDevice::~AudioDevice() {
    if (context_ != nullptr) {
        MakeCurrent();
        // Sources first: a buffer still attached to a source cannot be deleted.
        for (ALuint source : sources_) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
        }
        for (ALuint buffer : buffers_) {
            alDeleteBuffers(1, &buffer);
        }
        // The context is released before it is destroyed, and destroyed before its device closes,
        // since OpenAL will not close a device that still has a context.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    alcCloseDevice(device_);
}

// Fills the gap with the last name instead of shifting the rest, so order is not kept: removing 4
// from {4, 7, 9} leaves {9, 7}. False means the name is not listed, which lets the delete methods
// ignore unknown or already deleted names.
bool AudioDevice::Unlist(std::vector<ALuint>& names, ALuint name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        return false;
    }
    *found = names.back();
    names.pop_back();
    return true;
}

void AudioDevice::MakeCurrent() const {
    // The current context is shared by the whole process, so another device may have replaced it
    // since the last call.
    if (alcGetCurrentContext() != context_) {
        alcMakeContextCurrent(context_);
    }
}

void AudioDevice::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    listenerPosition_ = position;
    listenerOrientation_ = Orientation{forward, up};
    // Without positional voices the pose is only remembered; the first such voice sends the latest
    // one.
    if (positionalVoices_ > 0) {
        SendListener();
    }
}

void AudioDevice::AddPositionalVoice() {
    // Only the step from 0 to 1 has to catch up; while voices exist, SetListener sends changes
    // itself.
    if (++positionalVoices_ == 1) {
        SendListener();
    }
}

void AudioDevice::RemovePositionalVoice() {
    // The count stops at 0, so a surplus removal cannot upset the next voice's step to 1.
    if (positionalVoices_ > 0) {
        --positionalVoices_;
    }
}

void AudioDevice::SendListener() {
    // A value never set is not sent, and one equal to the last sent is skipped. Position and
    // orientation are compared separately, so a listener that only moves costs one call.
    const bool moved = listenerPosition_ && listenerPosition_ != sentListenerPosition_;
    const bool turned = listenerOrientation_ && listenerOrientation_ != sentListenerOrientation_;
    if (!moved && !turned) {
        return;
    }
    MakeCurrent();
    if (moved) {
        const glm::vec3 at = ToOpenAl(*listenerPosition_);
        alListener3f(AL_POSITION, at.x, at.y, at.z);
        sentListenerPosition_ = listenerPosition_;
    }
    if (turned) {
        const glm::vec3 ahead = ToOpenAl(listenerOrientation_->first);
        const glm::vec3 above = ToOpenAl(listenerOrientation_->second);
        // OpenAL takes the orientation as six floats, forward first and then up.
        const ALfloat values[] = {ahead.x, ahead.y, ahead.z, above.x, above.y, above.z};
        alListenerfv(AL_ORIENTATION, values);
        sentListenerOrientation_ = listenerOrientation_;
    }
}

ALuint AudioDevice::CreateSource() {
    MakeCurrent();
    // Clears any earlier error, so the check below reports on alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    sources_.push_back(source);
    return source;
}

void AudioDevice::DeleteSource(ALuint source) {
    // Taking the name off the list first also keeps the destructor from deleting it again.
    if (!Unlist(sources_, source)) {
        return;
    }
    MakeCurrent();
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

ALuint AudioDevice::CreateBuffer() {
    MakeCurrent();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        // Zero stands for failure and is not listed; AudioClip::BufferOn passes it on as "no
        // room".
        return 0;
    }
    buffers_.push_back(buffer);
    return buffer;
}

void AudioDevice::DeleteBuffer(ALuint buffer) {
    if (!Unlist(buffers_, buffer)) {
        return;
    }
    MakeCurrent();
    alDeleteBuffers(1, &buffer);
}

void AudioDevice::StopAllSources() {
    MakeCurrent();
    for (ALuint source : sources_) {
        // Stopped sources stay listed and keep their buffers, so they can be played again.
        alSourceStop(source);
    }
}

bool AudioDevice::Reset() {
    if (resetDevice_ == nullptr) {
        return false;
    }
    // Keeps a Render on another thread out while the device is set up again with the attributes it
    // was opened with.
    std::lock_guard lock(mixMutex_);
    return resetDevice_(device_, attributes_.data()) != ALC_FALSE;
}

void AudioDevice::Render(float* out, std::int32_t frames) {
    if (renderSamples_ == nullptr) {
        throw std::logic_error("only a loopback device renders on request");
    }
    std::lock_guard lock(mixMutex_);
    // Frames count one sample per channel, so `out` needs frames times channels: 512 stereo frames
    // fill 1024 values.
    renderSamples_(device_, out, frames);
}

std::int32_t AudioDevice::sampleRate() const {
    ALCint rate = 0;
    // Asks the device, since the rate it runs at may differ from the one requested.
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
    return rate;
}

std::string AudioDevice::name() const {
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    // A std::string must not be built from a null pointer, so a missing name becomes an empty one.
    return name != nullptr ? name : "";
}

} // namespace Engine
