#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace TestSupport {

// EXPECT_NEAR on each component of a vector (for GoogleTest programs).
template <glm::length_t Size, glm::qualifier Precision>
void ExpectNear(const glm::vec<Size, float, Precision>& actual,
                const glm::vec<Size, float, Precision>& expected, float tolerance = 1e-4f) {
    for (glm::length_t i = 0; i < Size; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
    }
}

} // namespace TestSupport
