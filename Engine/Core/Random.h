#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The engine's random numbers. One generator per scene, seedable for reproducible tests.
class Random {
public:
    Random() : generator_(std::random_device{}()) {}
    explicit Random(std::uint32_t seed) : generator_(seed) {}

    void InitState(std::uint32_t seed) { generator_.seed(seed); }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        return std::uniform_int_distribution<std::int32_t>(minInclusive, maxExclusive - 1)(generator_);
    }

    // A float in [min, max] (either order).
    float Range(float min, float max) {
        if (max < min) {
            std::swap(min, max);
        }
        return min + (max - min) * value();
    }

    // A float in [0, 1).
    float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator_); }

private:
    std::mt19937 generator_;
};

} // namespace Engine
