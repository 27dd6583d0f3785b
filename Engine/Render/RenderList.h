#pragma once

#include "Engine/Render/CameraView.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/EnvironmentView.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace Engine {

// The scene's one directional light. Its rays travel along `direction` (the light's forward).
struct MainLightView {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    Color color{1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    // How dark a full shadow is: 0 none, 1 only ambient light remains.
    float shadowStrength = 1.0f;
};

// One mesh drawn with one material. Pointers are borrowed for the frame being drawn.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 localToWorld{1.0f};
    bool castShadows = true;
    bool receiveShadows = true;
};

// Everything one frame draws in 3D, independent of where it came from: the scene's RenderWorld
// builds one each frame, and tools or tests can fill one by hand.
struct RenderList {
    CameraView camera;
    std::optional<MainLightView> mainLight;
    Color ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
    // Sky and fog; without one the picture is cleared to the camera's background and nothing fogs.
    std::optional<EnvironmentView> environment;
    std::vector<DrawItem> items;

    void Add(const Mesh& mesh, const Material& material, const glm::mat4& localToWorld) {
        items.push_back(DrawItem{&mesh, &material, localToWorld, true, true});
    }
};

} // namespace Engine
