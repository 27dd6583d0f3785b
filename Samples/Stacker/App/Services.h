#pragma once

#include "Sdk/Ads/LocalAdSettings.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

namespace Engine {
class Runtime;
}

namespace Velkor::HyperCasual {
class DebugMenuWindow;
}

namespace Stacker {

// A run's outside services: the local analytics, attribution, haptics, ad-mediation and review SDKs
// over the event store in the data directory, Stacker's ad keys, and on a window the debug menu's
// drawing. Create it after the runtime and before the scene is loaded; it must go before the runtime.
class Services {
public:
    Services(Engine::Runtime& runtime, Sdk::LocalAdSettings ads);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

private:
    std::unique_ptr<Velkor::HyperCasual::DebugMenuWindow> debugMenuWindow_;
};

// `stacker --dump-events`: every record of the data directory's event store as one JSON line, oldest
// first, to `out`; returns the exit code (errors go to `err`).
int DumpEventsCommand(const std::optional<std::filesystem::path>& dataDirectory, std::ostream& out,
                      std::ostream& err);

} // namespace Stacker
