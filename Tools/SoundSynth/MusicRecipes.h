#pragma once

#include "Tools/SoundSynth/Recipes.h"

#include <vector>

namespace SoundSynth {

// The game's music: one seamless loop per level theme (the normal levels and the snow levels), each a
// chord progression with bass, an arpeggio, a melody and soft drums. Written like the effects; kept in
// their own list so other games' recipes merge beside them.
const std::vector<Recipe>& GameMusic();

} // namespace SoundSynth
