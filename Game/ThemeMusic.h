#pragma once

#include <string>
#include <string_view>

namespace Velkor::HyperCasual {
class SoundManager;
}

namespace Tarnwick {

// The music of the level theme: the snow levels have a track of their own, every other level the
// normal one. A change of theme crossfades the sound manager's two music channels.
class ThemeMusic {
public:
    static constexpr std::string_view LevelsTrack = "Sounds/MusicLevels";
    static constexpr std::string_view SnowTrack = "Sounds/MusicSnow";
    // The manager fades in decibels, so equal fades would meet at half the range, far below both
    // tracks: the new one comes in quickly while the old one falls slowly under it.
    static constexpr float FadeInSeconds = 0.5f;
    static constexpr float FadeOutSeconds = 3.0f;
    // Under the effects, which are mixed near full scale.
    static constexpr float VolumeDb = -6.0f;

    // The track of a level: the snow levels are the ones named Snow...
    static std::string_view TrackFor(std::string_view levelName);

    void SetLevel(std::string_view levelName) { track_ = TrackFor(levelName); }
    const std::string& track() const { return track_; }

    // Once a frame: starts the wanted track when the manager plays another one or none. A manager
    // that is muted (the sound switch, an ad's silence) plays no new track, so the switch waits here
    // until sound comes back.
    void ManualUpdate(Velkor::HyperCasual::SoundManager* manager) const;

private:
    std::string track_;
};

} // namespace Tarnwick
