#pragma once

#include "Engine/Render/Mesh.h"

#include <optional>
#include <string_view>

namespace Engine {

// The shapes built in code, with the sizes content expects of them:
//   Cube      1 x 1 x 1, centred
//   Sphere    radius 0.5
//   Capsule   radius 0.5, height 2 along y
//   Cylinder  radius 0.5, height 2 along y
//   Plane     10 x 10 on the xz plane, facing +y
//   Quad      1 x 1 on the xy plane, facing -z (towards a camera looking along +z)
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

Mesh CreatePrimitive(PrimitiveType type);

Mesh CreateBox(const glm::vec3& size);
Mesh CreateSphere(float radius, int segments = 24, int rings = 16);
Mesh CreateCapsule(float radius, float height, int segments = 24, int rings = 16);
Mesh CreateCylinder(float radius, float height, int segments = 24);
Mesh CreatePlane(float width, float depth, int subdivisions = 10);
Mesh CreateQuad(float width, float height);

// "Cube", "Sphere", "Capsule", "Cylinder", "Plane" or "Quad"; none for any other name.
std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name);

} // namespace Engine
