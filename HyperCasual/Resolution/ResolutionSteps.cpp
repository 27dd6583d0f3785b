/*
 * Moves a configuration one notch along a ladder of dpi, sample count and cascades, changing at
 * most one field per call.
 */
#include "HyperCasual/Resolution/ResolutionSteps.h"

#include <algorithm>

namespace Velkor::HyperCasual {

void UpResolution(ResolutionConfig& config, float physicalDpi, bool cascadeAllowed) {
    if (config.dpi < physicalDpi) {
        // The min lands exactly on physicalDpi, so the next step moves on to msaa: on a 400 dpi
        // screen 380 becomes 400, not 418.
        config.dpi = std::min(config.dpi * 1.1f, physicalDpi);
    } else if (config.msaa < 4) {
        config.msaa *= 2;
    } else if (!config.shadowCascadeEnabled && cascadeAllowed) {
        config.shadowCascadeEnabled = true;
    }
}

void DownResolution(ResolutionConfig& config) {
    if (config.shadowCascadeEnabled) {
        config.shadowCascadeEnabled = false;
    } else if (config.msaa >= 2) {
        config.msaa /= 2;
    } else {
        config.dpi /= 1.1f;
    }
}

} // namespace Velkor::HyperCasual
