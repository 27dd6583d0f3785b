#pragma once

#include "Tools/SoundSynth/Synth.h"

#include <string>
#include <vector>

namespace SoundSynth {

struct Recipe {
    std::string name; // the clip's file name without extension
    Buffer (*make)();
    bool loop = false; // loops are cut to flow end into start, so they get no fade-out
};

// Every sound the game ships: hook throw, clutch and retract, three crashes, three near misses
// (by speed), the jet loop, the prop sounds and the level-complete jingle.
const std::vector<Recipe>& GameSounds();

} // namespace SoundSynth
