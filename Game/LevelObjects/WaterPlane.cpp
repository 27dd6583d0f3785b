/*
 * Answers trigger contacts from objects tagged "Player": entering drops a splash at the contact
 * and raises the drag of that object's own rigidbody, and leaving sets that drag to zero.
 */
#include "Game/LevelObjects/WaterPlane.h"

#include "Engine/Core/Scene.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Rigidbody.h"

namespace Tarnwick {

void WaterPlane::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) {
        return;
    }
    if (Splash != nullptr) {
        Engine::GameObject& splash =
            scene().Instantiate(*Splash, other.transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Parented after being placed, with the world placement kept, so the splash stays where
        // the hero went in.
        splash.transform().SetParent(&transform(), true);
    }
    if (auto* body = other.gameObject().GetComponent<Engine::Rigidbody>()) {
        body->SetDrag(WaterDrag);
    }
}

void WaterPlane::OnTriggerExit(Engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) {
        return;
    }
    // Out of the water the body moves freely again, whatever drag it had before.
    if (auto* body = other.gameObject().GetComponent<Engine::Rigidbody>()) {
        body->SetDrag(0.0f);
    }
}

} // namespace Tarnwick
