/*
 * Passes the level number and the progress on to the display, skipping a label or bar that is not
 * set.
 */
#include "Game/LevelProgressView.h"

#include <algorithm>
#include <fmt/format.h>

namespace Tarnwick {

std::string LevelProgressView::LabelFor(std::int64_t levelNumber) {
    return fmt::format("Level {}", levelNumber);
}

void LevelProgressView::SetLevelNumber(std::int64_t levelNumber) {
    if (Label) {
        Label->SetText(LabelFor(levelNumber));
    }
}

void LevelProgressView::SetProgress(float progress) {
    // Stored even without a Fill, so progress() still answers; 1.3 is kept as 1.
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    if (Fill) {
        Fill->SetAnchorMax({progress_, Fill->anchorMax().y});
    }
}

} // namespace Tarnwick
