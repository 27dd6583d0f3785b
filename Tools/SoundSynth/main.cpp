// Writes the game's sound clips as WAV files into the folder given on the command line.
#include "Tools/SoundSynth/Recipes.h"
#include "Tools/SoundSynth/WavWriter.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sound_synth OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& recipe : SoundSynth::GameSounds()) {
        const auto path = folder / (recipe.name + ".wav");
        SoundSynth::Buffer samples = recipe.make();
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
