/*
 * Counts frames and unscaled time while the text is enabled and writes their average once a
 * stretch is full.
 */
#include "HyperCasual/Debug/FpsView.h"

#include "Engine/Core/Scene.h"

#include <fmt/format.h>

namespace Velkor::HyperCasual {

void FpsView::Show() {
    if (text) {
        text->SetEnabled(true);
    }
    // Starts a fresh stretch, so frames counted before hiding do not blend into the first new
    // rate.
    elapsed_ = 0.0f;
    frames_ = 0;
}

void FpsView::Hide() {
    if (text) {
        text->SetEnabled(false);
    }
}

bool FpsView::Visible() const {
    return text && text->enabled();
}

void FpsView::Update() {
    if (!Visible()) {
        return;
    }
    elapsed_ += scene().time().unscaledDeltaTime();
    ++frames_;
    // The second test prevents a division by zero when updateInterval is 0.
    if (elapsed_ >= updateInterval && elapsed_ > 0.0f) {
        framesPerSecond_ = static_cast<float>(frames_) / elapsed_;
        text->SetText(fmt::format("{:.1f} FPS", framesPerSecond_));
        elapsed_ = 0.0f;
        frames_ = 0;
    }
}

} // namespace Velkor::HyperCasual
