/*
 * Converts vectors, quaternions and rigid transforms between the two libraries by copying
 * components, without normalizing or scaling.
 */
#pragma once

// Conversions between GLM and Bullet math types (both single precision here).

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

inline btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// GLM's constructor takes w first while Bullet's takes it last, so Bullet's identity (0, 0, 0, 1)
// becomes (1, 0, 0, 0) here.
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

} // namespace Engine
