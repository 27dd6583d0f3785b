#pragma once

namespace Engine {

class Resources;

// Makes audio part of content: clips load by resource path from .wav and .ogg files (decoded on
// the resources' worker, named by their resource path), and templates may name the components
// "AudioSource" and "AudioListener". Registering twice changes nothing.
void RegisterAudioAssets(Resources& resources);

} // namespace Engine
