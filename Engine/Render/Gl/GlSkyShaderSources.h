#pragma once

#include <string_view>

namespace Engine::GlSkyShaderSources {

// The sky's colour seen along a world direction: `uSkyHorizon` at the horizon fading to
// `uSkyZenith` overhead and, faster, to `uSkyGround` below. Paints the sky and colours the surfaces'
// fog, so that fogged geometry fades into exactly the sky behind it.
inline constexpr std::string_view kSkyColor = R"(
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
vec3 SkyColor(vec3 direction) {
    float height = normalize(direction).y;
    if (height >= 0.0) {
        return mix(uSkyHorizon, uSkyZenith, sqrt(height));
    }
    return mix(uSkyHorizon, uSkyGround, min(-height * 4.0, 1.0));
}
)";

} // namespace Engine::GlSkyShaderSources
