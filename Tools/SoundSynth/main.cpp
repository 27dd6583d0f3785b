// Writes the game's sound clips and music as WAV files into the folder given on the command line.
#include "Tools/SoundSynth/MusicRecipes.h"
#include "Tools/SoundSynth/Recipes.h"
#include "Tools/SoundSynth/WavWriter.h"

#include <filesystem>
#include <iostream>
#include <vector>

// Exits with 2 for wrong usage, 1 at the first clip that cannot be written, leaving earlier files
// in place, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sound_synth OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error_code overload does not throw for a file system error; a missing folder then shows
    // up when the first clip is written.
    std::filesystem::create_directories(folder, error);
    std::vector<SoundSynth::Recipe> recipes = SoundSynth::GameSounds();
    const auto& music = SoundSynth::GameMusic();
    recipes.insert(recipes.end(), music.begin(), music.end());
    for (const auto& recipe : recipes) {
        const auto path = folder / (recipe.name + ".wav");
        SoundSynth::Buffer samples = recipe.make();
        // Fading a loop would put a dip at its seam.
        if (!recipe.loop) {
            SoundSynth::FadeOut(samples, 0.01);
        }
        if (!SoundSynth::WriteWav(path, samples, SoundSynth::kSampleRate)) {
            std::cerr << "sound_synth: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
