#pragma once

#include "Engine/Core/Behaviour.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/EnvironmentView.h"

namespace Engine {

// A level's theme: its sky, fog and surface detail, and the ambient and key-light colours it is lit
// with. The most recently enabled environment is the one drawn, so a level that brings its own
// overrides the scene's default and hands it back when the level goes. A light intensity of 0 keeps
// the main light's own colour and intensity.
class Environment : public Behaviour {
public:
    const EnvironmentView& view() const { return view_; }
    void SetView(const EnvironmentView& view) { view_ = view; }
    Color ambientLight() const { return ambientLight_; }
    void SetAmbientLight(Color color) { ambientLight_ = color; }
    Color lightColor() const { return lightColor_; }
    float lightIntensity() const { return lightIntensity_; }
    void SetLight(Color color, float intensity) {
        lightColor_ = color;
        lightIntensity_ = intensity;
    }

    template <class V>
    void Fields(V& v) {
        v("skyZenith", view_.zenith);
        v("skyHorizon", view_.horizon);
        v("skyGround", view_.ground);
        v("fogStart", view_.fogStart);
        v("fogEnd", view_.fogEnd);
        v("surfaceDetail", view_.surfaceDetail);
        v("ambientLight", ambientLight_);
        v("lightColor", lightColor_);
        v("lightIntensity", lightIntensity_);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    EnvironmentView view_;
    Color ambientLight_{0.35f, 0.38f, 0.45f, 1.0f};
    Color lightColor_{1.0f, 0.96f, 0.9f, 1.0f};
    float lightIntensity_ = 0.0f;
};

} // namespace Engine
