#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// Who the running application is, given by its executable: the engine itself names no game.
struct AppIdentity {
    // Shown to the player: the window title, the store's rating dialog.
    std::string productName = "Untitled";
    std::string companyName;
    // The folder name of the application's data ($XDG_DATA_HOME/<folder>) and of an installed copy's
    // content (<prefix>/share/<folder>/Content); also the log file's name (<folder>.log).
    std::string folder = "untitled";
    // Where a run from the source tree finds its content, in search order: the first is the main root
    // (an installed copy's content or --content-dir take its place), the others are searched after it
    // (shared layers' content).
    std::vector<std::filesystem::path> contentRoots;
};

} // namespace Engine
