// `--ads FILE`: the local ad mediation's settings.
#include "Sdk/Ads/LocalAdSettings.h"
#include "Tests/Fuzz/FuzzInput.h"

#include <stdexcept>

namespace FuzzTargets {

// The input is loaded from a file; a std::runtime_error is accepted when its text names that file,
// and other exception types escape.
int LocalAdSettingsJson(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = WriteInputFile(data, size, "ads.json");
    try {
        Sdk::LoadLocalAdSettings(file);
    } catch (const std::runtime_error& error) {
        RequireNamesFile(error.what(), file);
    }
    return 0;
}

} // namespace FuzzTargets
