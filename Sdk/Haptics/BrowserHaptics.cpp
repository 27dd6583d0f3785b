#include "Sdk/Haptics/BrowserHaptics.h"

#include <algorithm>
#include <emscripten/emscripten.h>

namespace Sdk {
namespace {

// What the platform's standard pulse lasts on phones.
constexpr std::int64_t kDefaultPulseMilliseconds = 400;
// Browsers cut longer patterns short; a pulse is clamped to what they accept.
constexpr std::int64_t kLongestPulseMilliseconds = 10000;

// Only "==" in EM_JS bodies: C++ tools (clang-format) split "!==" into "!= =".
EM_JS(int, BrowserCanVibrate, (), { return typeof navigator == "object" && "vibrate" in navigator ? 1 : 0; });
// A page the player has not touched yet may not vibrate: the browser refuses the call and writes a
// warning to the console each time, which costs the frame more than the call itself.
EM_JS(void, BrowserVibrate, (int milliseconds), {
    if (!navigator.userActivation || navigator.userActivation.hasBeenActive) {
        navigator.vibrate(milliseconds);
    }
});

class BrowserHaptics final : public IHaptics {
public:
    BrowserHaptics() : hasVibrator_(BrowserCanVibrate() != 0) {}

    bool HasVibrator() const override { return hasVibrator_; }
    void Vibrate(std::int64_t milliseconds) override {
        if (hasVibrator_ && milliseconds > 0) {
            BrowserVibrate(static_cast<int>(std::min(milliseconds, kLongestPulseMilliseconds)));
        }
    }
    void VibrateDefault() override { Vibrate(kDefaultPulseMilliseconds); }

private:
    bool hasVibrator_;
};

} // namespace

std::unique_ptr<IHaptics> CreateBrowserHaptics() {
    return std::make_unique<BrowserHaptics>();
}

} // namespace Sdk
