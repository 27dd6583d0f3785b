// Every fuzz entry run in the normal build: its seed corpus (real content files and the regression
// cases under Corpus/<target>/), then seeded mutations of it, under the debug build's sanitizers.
// TARNWICK_FUZZ_SEED picks another seed and TARNWICK_FUZZ_MUTATIONS scales the mutation count (2 for
// twice as many); a failing input is written beside the test's working directory for replay, and
// TARNWICK_FUZZ_LAST=FILE keeps each input there before it runs (for one that aborts the program).
#include "Tests/Fuzz/ByteMutator.h"
#include "Tests/Fuzz/FuzzTargets.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using FuzzRunner::ByteMutator;
using FuzzRunner::Bytes;
namespace fs = std::filesystem;

using Entry = int (*)(const std::uint8_t*, std::size_t);

struct Seeds {
    fs::path path; // a file, or a folder searched recursively
    std::string extension;
};

struct Target {
    const char* name;
    Entry entry;
    std::vector<Seeds> seeds;
    std::size_t mutations;
};

// Test names and failures show a target by its name, not its bytes.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

const fs::path kSource = TARNWICK_SOURCE_DIR;

std::vector<Target> Targets() {
    const fs::path content = kSource / "Content";
    const fs::path layer = kSource / "HyperCasual/Content";
    const fs::path generated = fs::path(TARNWICK_BINARY_DIR) / "GeneratedContent";
    return {
        {"TemplateJson",
         FuzzTargets::TemplateJson,
         {{content, ".json"},
          {layer, ".json"},
          {kSource / "Tests/Engine/Assets/Fixtures/Templates", ".json"},
          {kSource / "Tests/Engine/Render/Fixtures/Templates", ".json"}},
         600},
        {"SaveRecordJson", FuzzTargets::SaveRecordJson, {}, 2000},
        {"AdKeysJson",
         FuzzTargets::AdKeysJson,
         {{content / "AdKeysTarnwick.json", ""},
          {kSource / "Samples/Stacker/Content/AdKeysStacker.json", ""}},
         2000},
        {"AttributionJson", FuzzTargets::AttributionJson, {}, 2000},
        {"LocalAdSettingsJson", FuzzTargets::LocalAdSettingsJson, {}, 2000},
        {"AbGroupOverrides", FuzzTargets::AbGroupOverrides, {}, 1000},
        {"DeviceProfileText", FuzzTargets::DeviceProfileText, {}, 2000},
        {"WavAudio", FuzzTargets::WavAudio, {{generated, ".wav"}}, 2000},
        {"OggVorbisAudio",
         FuzzTargets::OggVorbisAudio,
         {{kSource / "Tests/Engine/Audio/Fixtures", ".ogg"}},
         1000},
        {"GltfMesh", FuzzTargets::GltfMesh, {}, 2000},
        {"PngTexture", FuzzTargets::PngTexture, {{content, ".png"}, {layer, ".png"}}, 2000},
    };
}

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The target's own corpus, then its seeds from the tree; files over the mutator's size are left out.
std::vector<Bytes> Corpus(const Target& target) {
    std::vector<fs::path> files;
    const fs::path own = kSource / "Tests/Fuzz/Corpus" / target.name;
    if (fs::is_directory(own)) {
        for (const auto& item : fs::directory_iterator(own)) {
            files.push_back(item.path());
        }
    }
    for (const Seeds& seeds : target.seeds) {
        if (fs::is_regular_file(seeds.path)) {
            files.push_back(seeds.path);
        } else if (fs::is_directory(seeds.path)) {
            for (const auto& item : fs::recursive_directory_iterator(seeds.path)) {
                if (item.is_regular_file() && item.path().extension() == seeds.extension) {
                    files.push_back(item.path());
                }
            }
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Bytes> corpus;
    for (const fs::path& file : files) {
        if (fs::file_size(file) <= ByteMutator::kMaxSize) {
            corpus.push_back(ReadFile(file));
        }
    }
    return corpus;
}

std::uint32_t RunSeed() {
    const char* text = std::getenv("TARNWICK_FUZZ_SEED");
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 20261224u;
}

std::size_t MutationCount(std::size_t base) {
    const char* text = std::getenv("TARNWICK_FUZZ_MUTATIONS");
    return text != nullptr ? base * std::strtoul(text, nullptr, 10) : base;
}

class FuzzTargetRun : public ::testing::TestWithParam<Target> {
protected:
    // Runs one input; an escaping exception is a finding, kept as a file for replay.
    void Run(const Bytes& input, const std::string& label) {
        if (const char* last = std::getenv("TARNWICK_FUZZ_LAST")) {
            // Kept before the run: a sanitizer's abort leaves no chance to keep it after.
            std::ofstream(last, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(input.data()),
                       static_cast<std::streamsize>(input.size()));
        }
        try {
            GetParam().entry(input.data(), input.size());
        } catch (const std::exception& error) {
            const fs::path kept = fs::current_path() / (std::string("fuzz-failure-") + GetParam().name + "-" +
                                                        std::to_string(failures_) + ".bin");
            std::ofstream(kept, std::ios::binary)
                .write(reinterpret_cast<const char*>(input.data()),
                       static_cast<std::streamsize>(input.size()));
            ADD_FAILURE() << label << ": " << error.what() << " (input kept as " << kept.string() << ")";
            ++failures_;
        }
    }
    bool TooManyFailures() const { return failures_ >= 5; }

private:
    int failures_ = 0;
};

TEST_P(FuzzTargetRun, SeedsAndMutationsRunCleanly) {
    const Target& target = GetParam();
    const std::vector<Bytes> corpus = Corpus(target);
    ASSERT_FALSE(corpus.empty()) << "no seeds for " << target.name;
    const std::uint32_t seed = RunSeed();
    const std::size_t mutations = MutationCount(target.mutations);
    std::cout << target.name << ": " << corpus.size() << " seeds, " << mutations << " mutations, seed "
              << seed << "\n";
    for (std::size_t i = 0; i < corpus.size() && !TooManyFailures(); ++i) {
        Run(corpus[i], "seed " + std::to_string(i));
    }
    ByteMutator mutator(seed);
    for (std::size_t i = 0; i < mutations && !TooManyFailures(); ++i) {
        Run(mutator.Mutate(corpus[i % corpus.size()], corpus), "mutation " + std::to_string(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Parsers, FuzzTargetRun, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<Target>& target) {
                             return std::string(target.param.name);
                         });

} // namespace
