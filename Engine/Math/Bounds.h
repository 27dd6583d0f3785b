/*
 * Grows a box from points or other boxes and finds the box around it after a transform.
 */
#pragma once

#include <glm/glm.hpp>
#include <limits>

namespace Engine {

// An axis-aligned box; empty until a point is added.
struct Bounds {
    // The corners start inverted, so the first point added replaces both.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0.0f) : max - min; }

    void Encapsulate(const glm::vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        // An empty box's inverted corners, added as points, would stretch this box to the limits
        // of float.
        if (!other.empty()) {
            Encapsulate(other.min);
            Encapsulate(other.max);
        }
    }

    // The box around this one after `matrix` (an affine transform).
    Bounds Transformed(const glm::mat4& matrix) const {
        Bounds result;
        if (empty()) {
            return result;
        }
        // Each bit of corner picks min or max on one axis: corner 5 (binary 101) is max.x, min.y,
        // max.z. All eight are needed, as a rotation can make any of them the outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1) != 0 ? max.x : min.x, (corner & 2) != 0 ? max.y : min.y,
                                  (corner & 4) != 0 ? max.z : min.z);
            result.Encapsulate(glm::vec3(matrix * glm::vec4(local, 1.0f)));
        }
        return result;
    }
};

} // namespace Engine
