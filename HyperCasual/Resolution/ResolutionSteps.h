#pragma once

#include "HyperCasual/Resolution/ResolutionConfig.h"

namespace Velkor::HyperCasual {

// One step of quality up: dpi first (by 10%, up to the physical dpi), then the sample count (doubled
// up to 4), then two cascades when `cascadeAllowed`. Nothing changes once all are at their top.
void UpResolution(ResolutionConfig& config, float physicalDpi, bool cascadeAllowed);

// One step down, in the reverse order: cascades off, then the sample count halved, then dpi / 1.1.
// The dpi has no floor here; the render target's minimum side bounds what is applied.
void DownResolution(ResolutionConfig& config);

} // namespace Velkor::HyperCasual
