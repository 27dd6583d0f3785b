#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/RenderList.h"

namespace Engine {

// The scene's directional main light: parallel rays along its transform's forward. The first one
// enabled is the main light; it may cast shadows (quality set by the render-pipeline settings).
class Light : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    bool shadows() const { return shadows_; }
    void SetShadows(bool shadows) { shadows_ = shadows; }
    float shadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float strength) { shadowStrength_ = strength; }

    MainLightView view() const;

    template <class V>
    void Fields(V& v) {
        bool isEnabled = enabled();
        v("enabled", isEnabled);
        SetEnabled(isEnabled);
        v("color", color_);
        v("intensity", intensity_);
        v("shadows", shadows_);
        v("shadowStrength", shadowStrength_);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity_ = 1.0f;
    bool shadows_ = true;
    float shadowStrength_ = 1.0f;
};

} // namespace Engine
