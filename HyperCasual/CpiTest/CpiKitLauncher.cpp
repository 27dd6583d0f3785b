/*
 * Puts a kit into the scene at the first frame unless one is already there; without the resource
 * service or the template it logs an error and the game runs on with no kit.
 */
#include "HyperCasual/CpiTest/CpiKitLauncher.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Assets/Template.h"
#include "Engine/Core/Scene.h"
#include "HyperCasual/CpiTest/CpiTestKit.h"

#include <string>

namespace Velkor::HyperCasual {

void CpiTestKitLauncher::Start() {
    Engine::Scene& scene = this->scene();
    // An existing kit is kept, so a second launcher adds no duplicate.
    if (scene.FindObjectOfType<CpiTestKit>() != nullptr) {
        return;
    }
    auto* resources = scene.FindService<Engine::Resources>();
    const auto kit =
        resources != nullptr ? resources->Load<Engine::Template>(CpiTestKit::templatePath) : nullptr;
    if (!kit) {
        scene.log().Error("CpiTestKitLauncher: no CPI test kit at \"" +
                          std::string(CpiTestKit::templatePath) + "\"");
        return;
    }
    scene.Instantiate(*kit);
}

} // namespace Velkor::HyperCasual
