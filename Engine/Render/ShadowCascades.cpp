/*
 * Splits the camera's view depth into one or two slices and fits an orthographic light box around
 * a sphere enclosing each. The sphere's centre is rounded to the shadow map's texel grid in light
 * space, then the box's depth range is stretched to take in casters nearer the light. Slices are
 * built from near to far, each starting where the previous one ended.
 */
#include "Engine/Render/ShadowCascades.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

// The smallest sphere around the view slice [nearDepth, farDepth]: its centre lies on the view axis.
void SliceSphere(const CameraView& camera, float nearDepth, float farDepth, glm::vec3& centre,
                 float& radius) {
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float tanX = tanY * camera.aspect;
    const float k2 = tanX * tanX + tanY * tanY;
    // This depth is equally far from the near and far corners: for depths 1 and 3 with k2 = 0.25
    // it is 2.5, and both squared radii are 2.5. For wide views it would pass the far plane, where
    // the cap gives the smallest sphere.
    const float along = std::min(0.5f * (nearDepth + farDepth) * (1.0f + k2), farDepth);
    const float farRadius2 = (farDepth - along) * (farDepth - along) + farDepth * farDepth * k2;
    const float nearRadius2 = (along - nearDepth) * (along - nearDepth) + nearDepth * nearDepth * k2;
    centre = camera.position + camera.forward() * along;
    radius = std::sqrt(std::max(farRadius2, nearRadius2));
}

} // namespace

void FitShadowCascades(const CameraView& camera, float shadowDistance, int count,
                       const glm::vec3& lightDirection, int resolution, const Bounds& casterBounds,
                       std::vector<ShadowCascade>& cascades) {
    cascades.clear();
    const float nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    const float distance = std::min(shadowDistance, camera.farClipPlane);
    // A light direction of almost no length cannot be normalised, so it yields no cascades, like
    // an empty depth range.
    if (distance <= nearPlane || resolution <= 0 || glm::dot(lightDirection, lightDirection) < 1e-12f) {
        return;
    }
    count = std::clamp(count, 1, 2);
    const glm::vec3 direction = glm::normalize(lightDirection);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light uses z instead of y.
    const glm::vec3 upHint = std::abs(direction.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    const glm::mat4 lightRotation = glm::lookAt(glm::vec3(0.0f), direction, upHint);
    const glm::mat4 lightRotationInverse = glm::inverse(lightRotation);

    float sliceNear = nearPlane;
    for (int index = 0; index < count; ++index) {
        // With a near plane of 1 and a distance of 65, the first of two slices runs from 1 to 17
        // and the second from 17 to 65.
        const float sliceFar =
            index + 1 == count ? distance : nearPlane + (distance - nearPlane) * kTwoCascadeSplit;
        glm::vec3 centre;
        float radius = 0.0f;
        SliceSphere(camera, sliceNear, sliceFar, centre, radius);

        const float texel = 2.0f * radius / static_cast<float>(resolution);
        glm::vec3 lightSpaceCentre = glm::vec3(lightRotation * glm::vec4(centre, 1.0f));
        // Only x and y are rounded, as they lie in the shadow map's plane. The rotation has no
        // translation, so the grid stays fixed in the world while the light keeps its direction.
        lightSpaceCentre.x = std::floor(lightSpaceCentre.x / texel) * texel;
        lightSpaceCentre.y = std::floor(lightSpaceCentre.y / texel) * texel;
        centre = glm::vec3(lightRotationInverse * glm::vec4(lightSpaceCentre, 1.0f));

        const glm::vec3 eye = centre - direction * radius;
        const glm::mat4 view = glm::lookAt(eye, centre, upHint);
        // Depth runs from the nearest caster towards the light (which may lie behind the eye) to
        // the far side of the sphere.
        float nearest = 0.0f;
        if (!casterBounds.empty()) {
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 point((corner & 1) != 0 ? casterBounds.max.x : casterBounds.min.x,
                                      (corner & 2) != 0 ? casterBounds.max.y : casterBounds.min.y,
                                      (corner & 4) != 0 ? casterBounds.max.z : casterBounds.min.z);
                nearest = std::min(nearest, glm::dot(point - eye, direction));
            }
        }
        // Depths are measured from the eye, so a caster behind it gives a negative near value:
        // radius 10 and nearest -5 span -6 to 21, including one unit of margin at each end.
        const glm::mat4 projection =
            glm::ortho(-radius, radius, -radius, radius, nearest - 1.0f, 2.0f * radius + 1.0f);

        cascades.push_back(ShadowCascade{projection * view, sliceNear, sliceFar, texel});
        sliceNear = sliceFar;
    }
}

} // namespace Engine
