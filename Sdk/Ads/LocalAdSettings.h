#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Sdk {

// A full-screen format of the local mediation service. Times are seconds of unscaled frame time.
struct LocalFullScreenSettings {
    double loadLatency = 1.0;
    // Share of loads that find an ad (0..1); the others raise load failed.
    double fillRate = 1.0;
    // Share of shows that fail to display (0..1).
    double displayFailureRate = 0.0;
    // Revenue per thousand impressions, USD; each show pays eCPM / 1000.
    double ecpm = 10.0;
    // How long the ad plays. A rewarded ad grants its reward when it has played this long.
    double duration = 3.0;
    // When the close button appears; none: once the ad has played to its end.
    std::optional<double> closeButtonAfter;

    template <class V>
    void Fields(V& v) {
        v("loadLatency", loadLatency);
        v("fillRate", fillRate);
        v("displayFailureRate", displayFailureRate);
        v("ecpm", ecpm);
        v("duration", duration);
        v("closeButtonAfter", closeButtonAfter);
    }
};

struct LocalBannerSettings {
    double loadLatency = 1.0;
    double fillRate = 1.0;
    double ecpm = 0.5;
    // A shown banner loads a new ad this long after its last one; each new ad shown is one impression.
    double refreshInterval = 15.0;

    template <class V>
    void Fields(V& v) {
        v("loadLatency", loadLatency);
        v("fillRate", fillRate);
        v("ecpm", ecpm);
        v("refreshInterval", refreshInterval);
    }
};

// How the local mediation service behaves: the desktop's stand-in for a real service in its test mode.
struct LocalAdSettings {
    double initializationDelay = 0.5;
    // Initialize throws, as a service that cannot start at all.
    bool failInitialization = false;
    // The configuration's country; null in a file gives a configuration without one.
    std::optional<std::string> countryCode = std::string("US");
    std::string networkName = "Local Test Network";
    LocalFullScreenSettings interstitial{};
    LocalFullScreenSettings rewarded{.ecpm = 20.0, .duration = 5.0};
    LocalBannerSettings banner{};
    // A closed full-screen ad never reports hidden, as a service that loses its closing notification.
    bool neverReportClosed = false;
    // Seed of the fill and display-failure draws, so a run repeats.
    std::uint32_t seed = 1;

    template <class V>
    void Fields(V& v) {
        v("initializationDelay", initializationDelay);
        v("failInitialization", failInitialization);
        v("countryCode", countryCode);
        v("networkName", networkName);
        v("interstitial", interstitial);
        v("rewarded", rewarded);
        v("banner", banner);
        v("neverReportClosed", neverReportClosed);
        v("seed", seed);
    }
};

// Reads settings from JSON text: keys left out keep their defaults; an unknown key, a value of the wrong
// type or text that is not JSON throws std::runtime_error saying where.
LocalAdSettings ParseLocalAdSettings(const std::string& text);
// The same from a file (the executable's --ads FILE); a file that cannot be read throws too.
LocalAdSettings LoadLocalAdSettings(const std::filesystem::path& file);

} // namespace Sdk
