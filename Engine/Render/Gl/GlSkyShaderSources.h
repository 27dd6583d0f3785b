#pragma once

#include <string_view>

namespace Engine::GlSkyShaderSources {

// The sky's colour seen along a world direction: `uSkyHorizon` at the horizon fading to
// `uSkyZenith` overhead and, faster, to `uSkyGround` below. Shared by the sky pass and by the
// surfaces' fog, so that fogged geometry fades into exactly the sky behind it.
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

// One triangle covering the screen; each pixel gets the world direction through it.
inline constexpr std::string_view kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr std::string_view kSkyFragment = R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
    fragColor = vec4(SkyColor(vDirection), 1.0);
}
)";

} // namespace Engine::GlSkyShaderSources
