// A game's ad keys: the data resource (AdKeysTarnwick, AdKeysStacker) read as the keys' record.
#include "Engine/Assets/ContentFileError.h"
#include "Engine/Assets/Resources.h"
#include "HyperCasual/AdKeys/ConfiguredAdKeys.h"
#include "Tests/Fuzz/FuzzInput.h"

namespace FuzzTargets {

int AdKeysJson(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = WriteInputFile(data, size, "AdKeys.json");
    Engine::Resources resources(file.parent_path());
    try {
        resources.LoadData<Velkor::HyperCasual::AdKeyValues>("AdKeys");
    } catch (const Engine::ContentFileError& error) {
        RequireNamesFile(error.what(), file);
    }
    return 0;
}

} // namespace FuzzTargets
