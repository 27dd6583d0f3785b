#pragma once

#include "HyperCasual/Resolution/ResolutionConfig.h"
#include "HyperCasual/Resolution/ResolutionSettings.h"

namespace Velkor::HyperCasual {

// What one decision starts from: the configuration in use and the frame rate it gave, the display's
// rate, and the memory of the previous decision.
struct ResolutionMeasurement {
    ResolutionConfig current;
    float fps = 0.0f;
    float maxFps = 0.0f;
    float physicalDpi = 0.0f;
    ResolutionConfig previous; // the configuration measured at the previous decision
    float prevFps = 0.0f;      // its frame rate
    float dFpsPerReso = 0.0f;  // the learned slope so far
    bool downOnly = false;
};

// One decision between a step down, the current configuration and a step up. The frame rate of each
// neighbour is predicted from a slope learned over decisions (frame rate per unit of dpi score, never
// positive), each is scored by predicted frame rate and sharpness, and the scores raised to
// `resoScorePower` become the weights of a random draw.
struct ResolutionDecision {
    ResolutionConfig down;
    ResolutionConfig current;
    ResolutionConfig up;
    // Also set when no step up is possible.
    bool downOnly = false;
    // The learned slope after this measurement; it is stored for the next decision.
    float dFpsPerReso = 0.0f;
    float downFps = 0.0f;
    float upFps = 0.0f;
    double pDown = 0.0;
    double pCur = 0.0;
    double pUp = 0.0;
    // A draw below t1 goes down, below t2 stays, else goes up.
    double t1 = 0.0;
    double t2 = 0.0;

    // The configuration a draw `r` in [0, 1) picks. Never `up` when down-only.
    const ResolutionConfig& Choose(double r) const;
};

ResolutionDecision DecideResolution(const ResolutionSettings& settings,
                                    const ResolutionMeasurement& measured);

} // namespace Velkor::HyperCasual
