#pragma once

#include "Engine/Core/Application.h"
#include "Engine/Platform/AppIdentity.h"
#include "Engine/Platform/SystemLanguage.h"

#include <filesystem>
#include <optional>

namespace Engine {

// The application's directories: its data directory, where files that outlive a run go
// (persistent), and the read-only content shipped with it (streaming assets).
struct AppDirectories {
    std::filesystem::path dataPath;
    std::filesystem::path persistentDataPath;
    std::filesystem::path streamingAssetsPath;
};

struct AppDirectoryOverrides {
    std::optional<std::filesystem::path> dataPath;
    std::optional<std::filesystem::path> persistentDataPath;
    std::optional<std::filesystem::path> streamingAssetsPath;
};

// Where things go when not overridden, for the application's folder name <folder>:
// - data: $XDG_DATA_HOME/<folder>, else ~/.local/share/<folder>, else ./<folder>-data;
// - persistent: <data>/persistent;
// - streaming assets: an installed <executable dir>/../share/<folder>/Content when it exists, else the
//   identity's first source-tree content root.
// Nothing is created here.
AppDirectories ResolveAppDirectories(const AppDirectoryOverrides& overrides,
                                     const EnvironmentLookup& environment,
                                     const std::filesystem::path& executableDirectory,
                                     const AppIdentity& identity);

// The directory of the running executable (from /proc/self/exe); empty when unknown.
std::filesystem::path ExecutableDirectory();

// Creates the data and persistent directories if missing; false when either cannot be created.
bool CreateWritableDirectories(const AppDirectories& directories);

// Hands the persistent and streaming-assets paths to the application.
void ApplyAppDirectories(const AppDirectories& directories, Application& application);

} // namespace Engine
