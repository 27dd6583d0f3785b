/*
 * Polls the held pointers every frame, picks out new presses and counts those in the top-left
 * corner until they make up the command. The presses seen in the previous frame tell a new one
 * from a finger still held.
 */
#include "HyperCasual/Debug/HiddenCommand.h"

#include "Engine/Core/Scene.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Platform/Screen.h"

#include <algorithm>

namespace Velkor::HyperCasual {

void HiddenCommand::Recognise() {
    // Cleared before the action runs, so the next command needs its full number of taps.
    taps_ = 0;
    if (matchedAction_) {
        matchedAction_();
    }
}

void HiddenCommand::Start() {
    // The lists are refilled every frame: the first finger in play then finds their room made.
    seenPresses_.reserve(fingersAtOnce);
    held_.reserve(fingersAtOnce);
    heldIds_.reserve(fingersAtOnce);
}

void HiddenCommand::Update() {
    auto* events = scene().FindService<Engine::EventSystem>();
    auto* screen = scene().FindService<Engine::Screen>();
    if (events == nullptr || screen == nullptr) {
        return;
    }
    // With a share of 0.15, a 1080 x 1920 screen has a corner of 162 a side.
    const float corner = cornerSize * static_cast<float>(std::min(screen->width(), screen->height()));
    const auto top = static_cast<float>(screen->height());
    // Both lists stay in their storage from frame to frame: a held finger costs no allocation.
    held_.clear();
    events->heldPointerIds(heldIds_);
    for (const std::int32_t id : heldIds_) {
        const Engine::PointerEventData* pointer = events->GetPointer(id);
        if (pointer == nullptr) {
            continue;
        }
        held_.emplace_back(id, pointer->pressTime);
        const auto seen = std::find_if(seenPresses_.begin(), seenPresses_.end(),
                                       [id](const auto& press) { return press.first == id; });
        // A known id with another press time is a new tap: ids can be reused.
        if (seen == seenPresses_.end() || seen->second != pointer->pressTime) {
            const glm::vec2 at = pointer->pressPosition;
            OnPress(pointer->pressTime, at.x <= corner && at.y >= top - corner);
        }
    }
    // Replacing the whole list forgets released pointers.
    seenPresses_.swap(held_);
}

void HiddenCommand::OnPress(double time, bool inCorner) {
    if (!inCorner) {
        taps_ = 0;
        return;
    }
    // Measured from the previous tap, not the first: five taps 0.4 s apart count, though they span
    // 1.6 s. A late tap becomes the first of a new command.
    if (taps_ > 0 && time - lastTapTime_ > tapInterval) {
        taps_ = 0;
    }
    lastTapTime_ = time;
    if (++taps_ >= tapCount) {
        Recognise();
    }
}

} // namespace Velkor::HyperCasual
