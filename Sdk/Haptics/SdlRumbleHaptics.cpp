/*
 * Searches the attached game controllers for one that can rumble and turns each pulse into an SDL
 * rumble call on it. The Controller record owns both the open handle and one start of SDL's
 * controller subsystem, so every way out of the search, and the end of the haptics object,
 * releases them together.
 */
#include "Sdk/Haptics/SdlRumbleHaptics.h"

#include <SDL.h>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace Sdk {

namespace {
constexpr std::int64_t defaultPulseMilliseconds = 400;
constexpr Uint16 fullStrength = 0xFFFF;
} // namespace

// Create one only after SDL_InitSubSystem has succeeded, because the destructor quits the
// subsystem even when no handle was stored.
struct SdlRumbleHaptics::Controller {
    SDL_GameController* handle = nullptr;

    ~Controller() {
        if (handle != nullptr) {
            SDL_GameControllerClose(handle);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

std::unique_ptr<SdlRumbleHaptics> SdlRumbleHaptics::OpenFirstController() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return nullptr;
    }
    auto controller = std::make_unique<Controller>();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) {
            continue;
        }
        // SDL reports rumble support only for an open controller, so each candidate is opened
        // first and closed again if it has none.
        SDL_GameController* handle = SDL_GameControllerOpen(index);
        if (handle == nullptr) {
            continue;
        }
        if (SDL_GameControllerHasRumble(handle) == SDL_TRUE) {
            controller->handle = handle;
            return std::unique_ptr<SdlRumbleHaptics>(new SdlRumbleHaptics(std::move(controller)));
        }
        SDL_GameControllerClose(handle);
    }
    return nullptr; // the controller record's destructor releases the subsystem
}

SdlRumbleHaptics::SdlRumbleHaptics(std::unique_ptr<Controller> controller)
    : controller_(std::move(controller)) {}

SdlRumbleHaptics::~SdlRumbleHaptics() = default;

void SdlRumbleHaptics::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    // Clamped before the cast, which would otherwise wrap: 4294967296 milliseconds would become 0.
    const auto duration = static_cast<Uint32>(std::min<std::int64_t>(milliseconds, SDL_MAX_UINT32));
    if (SDL_GameControllerRumble(controller_->handle, fullStrength, fullStrength, duration) != 0) {
        throw std::runtime_error(std::string("controller rumble failed: ") + SDL_GetError());
    }
}

void SdlRumbleHaptics::VibrateDefault() {
    Vibrate(defaultPulseMilliseconds);
}

} // namespace Sdk
