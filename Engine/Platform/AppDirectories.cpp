/*
 * Works out where the application keeps its data and finds its content, then creates the writable
 * directories and passes the paths on. Resolving comes first and creates nothing;
 * CreateWritableDirectories and ApplyAppDirectories both take its result.
 */
#include "Engine/Platform/AppDirectories.h"

#include <system_error>

namespace Engine {
namespace {

std::filesystem::path DefaultDataPath(const EnvironmentLookup& environment, const std::string& folder) {
    // A variable that is set but empty counts as unset. The last fallback is relative to the
    // working directory.
    if (const auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty()) {
        return std::filesystem::path(*xdg) / folder;
    }
    if (const auto home = environment("HOME"); home && !home->empty()) {
        return std::filesystem::path(*home) / ".local" / "share" / folder;
    }
    return std::filesystem::path(folder + "-data");
}

std::filesystem::path DefaultStreamingAssetsPath(const std::filesystem::path& executableDirectory,
                                                 const AppIdentity& identity) {
    if (!executableDirectory.empty()) {
        const auto installed = executableDirectory / ".." / "share" / identity.folder / "Content";
        std::error_code error;
        // The error_code overload does not throw, so a missing or unreadable directory simply
        // leads to the content root below.
        if (std::filesystem::is_directory(installed, error)) {
            // Removes the `..`: an executable in /opt/app/bin gives
            // /opt/app/share/<folder>/Content.
            return std::filesystem::weakly_canonical(installed, error);
        }
    }
    return identity.contentRoots.empty() ? std::filesystem::path() : identity.contentRoots.front();
}

} // namespace

AppDirectories ResolveAppDirectories(const AppDirectoryOverrides& overrides,
                                     const EnvironmentLookup& environment,
                                     const std::filesystem::path& executableDirectory,
                                     const AppIdentity& identity) {
    AppDirectories directories;
    directories.dataPath = overrides.dataPath.value_or(DefaultDataPath(environment, identity.folder));
    // Built from the resolved data path, so overriding only dataPath moves the persistent
    // directory along with it.
    directories.persistentDataPath =
        overrides.persistentDataPath.value_or(directories.dataPath / "persistent");
    directories.streamingAssetsPath =
        overrides.streamingAssetsPath.value_or(DefaultStreamingAssetsPath(executableDirectory, identity));
    return directories;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    // The link names the executable itself, hence parent_path. A failed read gives an empty path,
    // which makes DefaultStreamingAssetsPath skip the installed location.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

bool CreateWritableDirectories(const AppDirectories& directories) {
    std::error_code error;
    // An existing directory is not an error, so this can run at every start.
    std::filesystem::create_directories(directories.dataPath, error);
    if (error) {
        return false;
    }
    std::filesystem::create_directories(directories.persistentDataPath, error);
    return !error;
}

void ApplyAppDirectories(const AppDirectories& directories, Application& application) {
    application.SetPersistentDataPath(directories.persistentDataPath);
    application.SetStreamingAssetsPath(directories.streamingAssetsPath);
}

} // namespace Engine
