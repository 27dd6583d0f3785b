#pragma once

#include "Engine/Core/Scene.h"

namespace TestSupport {

enum class ShapeMix {
    Mixed,     // cubes, spheres, cylinders and capsules in turn: about 500 triangles a shape
    BoxesOnly, // cubes only (12 triangles), so that a frame is almost all pixel work
};

// The render benchmarks' heavy level: a ground plane and 499 shapes on it in a 20 x 25 grid (500
// objects), a camera looking down the rows and a sun, added to `scene`.
void AddShapeScene(Engine::Scene& scene, ShapeMix mix);

} // namespace TestSupport
