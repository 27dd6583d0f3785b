#pragma once

#include <string_view>

namespace Engine::GlShaderSources {

// Shader bodies in the common subset of GLSL 3.30 core and GLSL ES 3.00; GlProgram puts the
// dialect's header line in front.

// Lit or unlit surfaces with the main light's cascaded shadows, distance fog into the sky colour and
// a faint world-space pattern on large surfaces, drawn instanced: every instance of
// a batch shares mesh, texture and switches, and brings its own placement and colour. Colours are authored in
// sRGB: lighting happens on linearised values and the result is encoded back, so an unlit colour, or a lit
// one under a white light of intensity 1 facing it with no ambient, comes out unchanged.
//
// With uSky the same program paints the sky instead: one triangle over the screen whose pixels get
// the sky's colour along the world direction through them, just in front of the far plane (the last
// step of a 24-bit depth buffer) so that it covers only what the opaque surfaces left clear under
// their own depth test. A pass of its own would cost a driver that builds code per program and
// state (a software rasteriser) a few milliseconds at every start; this way the sky reuses the code
// built for the surfaces.
inline constexpr std::string_view kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: the model matrix by columns, the material colour, the normal matrix by columns.
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aInstanceColor;
layout(location = 9) in vec3 aNormal0;
layout(location = 10) in vec3 aNormal1;
layout(location = 11) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform bool uSky;
uniform mat4 uInverseViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal; // the sky: the world direction through the pixel
out vec2 vUv;
out vec4 vColor;
out float vDetail;
void main() {
    if (uSky) {
        vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
        vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
        vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
        vNormal = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
        vWorldPosition = vec3(0.0);
        vUv = vec2(0.0);
        vColor = vec4(1.0);
        vDetail = 0.0;
        gl_Position = vec4(corner, 1.0 - 1.0 / 8388608.0, 1.0);
        return;
    }
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    // Only large pieces (floors, walls, blocks) carry the surface pattern; the hero and small props
    // would show it swimming over them as they move.
    float extent = max(length(aModel0.xyz), max(length(aModel1.xyz), length(aModel2.xyz)));
    vDetail = smoothstep(2.5, 6.0, extent);
    vWorldPosition = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    vColor = aColor * aInstanceColor;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr std::string_view kSurfaceFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDetail;
uniform sampler2D uTexture;
uniform bool uUnlit;
uniform bool uOpaque;
uniform bool uReceiveShadows;
uniform vec3 uAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform int uShadowCascades;
uniform mat4 uShadowMatrices[2];
uniform float uCascadeFar[2];
uniform float uShadowTexel[2];
uniform highp sampler2DArrayShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uSurfaceDetail;
uniform bool uSky;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToSrgb(vec3 c) { return sqrt(max(c, vec3(0.0))); }

float Hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

float ValueNoise(vec2 p) {
    vec2 cell = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float bottom = mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), f.x);
    float top = mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + vec2(1.0, 1.0)), f.x);
    return mix(bottom, top, f.y);
}

// About -1..1: large tiles in the surface's own plane with soft blotches over them, so that a wall
// or floor rushing past shows its motion without looking textured.
float SurfacePattern(vec3 normal) {
    vec3 a = abs(normal);
    vec2 plane = a.y > max(a.x, a.z) ? vWorldPosition.xz : (a.x > a.z ? vWorldPosition.zy : vWorldPosition.xy);
    vec2 tile = floor(plane * 0.25);
    float checker = mod(tile.x + tile.y, 2.0) - 0.5;
    return checker * 0.6 + (ValueNoise(plane * 0.6) - 0.5) * 1.2;
}

float FogAmount() {
    if (uFogEnd <= uFogStart) {
        return 0.0;
    }
    float distance = length(vWorldPosition - uCameraPosition);
    return smoothstep(uFogStart, uFogEnd, distance);
}

float Lightness(vec3 normal) {
    if (uShadowCascades == 0 || !uReceiveShadows) {
        return 1.0;
    }
    float depth = dot(vWorldPosition - uCameraPosition, uCameraForward);
    int cascade = depth <= uCascadeFar[0] ? 0 : 1;
    if (cascade >= uShadowCascades || depth > uCascadeFar[uShadowCascades - 1]) {
        return 1.0;
    }
    // Look up from a point pushed off the surface by about a texel: no self-shadowing stripes.
    vec3 position = vWorldPosition + normal * (uShadowTexel[cascade] * 1.5);
    vec4 clip = uShadowMatrices[cascade] * vec4(position, 1.0);
    vec3 coord = clip.xyz / clip.w * 0.5 + 0.5;
    if (coord.x < 0.0 || coord.x > 1.0 || coord.y < 0.0 || coord.y > 1.0 || coord.z > 1.0) {
        return 1.0;
    }
    // Four bilinear depth comparisons a texel apart: a soft filter over 4 x 4 texels, so shadow
    // edges blur instead of stepping, at the cost of four lookups.
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0).xy);
    float layer = float(cascade);
    float reference = coord.z - 0.0005;
    float lit = texture(uShadowMap, vec4(coord.xy + vec2(-texel.x, -texel.y), layer, reference));
    lit += texture(uShadowMap, vec4(coord.xy + vec2(texel.x, -texel.y), layer, reference));
    lit += texture(uShadowMap, vec4(coord.xy + vec2(-texel.x, texel.y), layer, reference));
    lit += texture(uShadowMap, vec4(coord.xy + vec2(texel.x, texel.y), layer, reference));
    return mix(1.0, lit * 0.25, uShadowStrength);
}

void main() {
    if (uSky) {
        fragColor = vec4(SkyColor(vNormal), 1.0);
        return;
    }
    vec4 albedo = vColor * texture(uTexture, vUv);
    // Opaque surfaces leave the picture opaque whatever alpha their colour or texture has.
    if (uOpaque) {
        albedo.a = 1.0;
    }
    float fog = FogAmount();
    vec3 fogColor = fog > 0.0 ? SkyColor(vWorldPosition - uCameraPosition) : vec3(0.0);
    if (uUnlit) {
        fragColor = vec4(mix(albedo.rgb, fogColor, fog), albedo.a);
        return;
    }
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    if (uSurfaceDetail > 0.0 && vDetail > 0.0) {
        // Fades out with the fog, where the pattern would only shimmer.
        albedo.rgb *= 1.0 + uSurfaceDetail * vDetail * (1.0 - fog) * SurfacePattern(normal);
    }
    float facing = max(dot(normal, -uLightDirection), 0.0);
    float lightness = facing > 0.0 ? Lightness(normal) : 1.0;
    vec3 light = ToLinear(uAmbient) + ToLinear(uLightColor) * (facing * lightness);
    vec3 lit = ToSrgb(ToLinear(albedo.rgb) * light);
    fragColor = vec4(mix(lit, fogColor, fog), albedo.a);
}
)";

// Depth of shadow casters as the light sees them (instanced like surfaces).
inline constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr std::string_view kShadowFragment = R"(
void main() {
}
)";

// The 2D overlay: quads in output pixels (bottom-left origin). uTextureMode: 0 plain colour,
// 1 RGBA texture, 2 one-channel coverage texture (glyphs).
inline constexpr std::string_view kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uOutputSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uOutputSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr std::string_view kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDetail;
uniform sampler2D uTexture;
uniform int uTextureMode;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uTextureMode == 1) {
        color *= texture(uTexture, vUv);
    } else if (uTextureMode == 2) {
        color.a *= texture(uTexture, vUv).r;
    }
    fragColor = color;
}
)";

} // namespace Engine::GlShaderSources
