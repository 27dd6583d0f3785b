#pragma once

// Bullet's sequential impulse solver with its per-step lists sized up front. Internal to
// Engine/Physics.

#include <btBulletDynamicsCommon.h>

namespace Engine {

// The solver's lists keep their storage between steps but start empty, so each new peak of bodies or
// contacts in play grows them. The shipped levels peak at 35 solver bodies, 128 contacts and as many
// friction rows, 18 joint rows and 3 joints, bot play included: room for twice that is taken at
// start (about a tenth of a megabyte). A bigger scene still grows them, as Bullet does.
class BulletSolver final : public btSequentialImpulseConstraintSolver {
public:
    static constexpr int kBodies = 72;

    BulletSolver();
};

} // namespace Engine
