/*
 * Reserves the solver's working lists once, at construction, so that steps within these sizes need
 * not grow them.
 */
#include "Engine/Physics/BulletSolver.h"

namespace Engine {

namespace {
constexpr int kContacts = 256;
constexpr int kJointRows = 40;
constexpr int kJoints = 8;
} // namespace

BulletSolver::BulletSolver() {
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(kContacts);
    m_tmpSolverNonContactConstraintPool.reserve(kJointRows);
    // The order lists hold indices into the row pools above, so they get matching sizes.
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(kContacts);
    m_orderNonContactConstraintPool.reserve(kJointRows);
    m_tmpConstraintSizesPool.reserve(kJoints);
}

} // namespace Engine
