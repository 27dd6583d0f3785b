#include "Game/ThemeMusic.h"

#include "HyperCasual/Sound/SoundManager.h"

namespace Tarnwick {

std::string_view ThemeMusic::TrackFor(std::string_view levelName) {
    return levelName.starts_with("Snow") ? SnowTrack : LevelsTrack;
}

void ThemeMusic::ManualUpdate(Velkor::HyperCasual::SoundManager* manager) const {
    if (manager == nullptr || track_.empty() || manager->BgmIs(track_)) {
        return;
    }
    // Both channels fade at once: the old track out while the new one comes in.
    manager->PlayBgm(track_, VolumeDb, true, FadeOutSeconds, FadeInSeconds, FadeOutSeconds);
}

} // namespace Tarnwick
