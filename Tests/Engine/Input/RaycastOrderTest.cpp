/*
 * Checks the order in which ray cast hits are ranked, first through the pairwise comparison and
 * then through the sort. The hits are built by hand with stub casters that supply nothing but a
 * priority, so no scene is needed.
 */
#include "Engine/Input/RaycastOrder.h"

#include "Engine/Input/IRaycaster.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class Prioritised final : public IRaycaster {
public:
    explicit Prioritised(std::int32_t priority) : priority_(priority) {}
    void Raycast(const PointerEventData&, std::vector<RaycastResult>&) override {}
    std::int32_t sortOrderPriority() const override { return priority_; }

private:
    std::int32_t priority_;
};

// Stores the address of the caster, so the module passed in has to outlive the hit.
RaycastResult Hit(const IRaycaster& module, float distance, float index, std::int32_t depth = 0,
                  std::int32_t sortingOrder = 0) {
    RaycastResult hit;
    hit.module = &module;
    hit.distance = distance;
    hit.index = index;
    hit.depth = depth;
    hit.sortingOrder = sortingOrder;
    return hit;
}

TEST(RaycastOrder, OrdersByPriorityThenSortingThenDepthThenDistanceThenIndex) {
    const Prioritised ui(kUiRaycasterPriority);
    const Prioritised world(0);
    const Prioritised other(0);
    // In all cases but the last, the hit expected first has the higher index, so falling through
    // to the index would fail the test.
    struct Case {
        const char* what;
        RaycastResult first;
        RaycastResult second;
    };
    for (const Case& c : {
             Case{"UI before a nearer scene hit", Hit(ui, 100.0f, 1.0f), Hit(world, 0.0f, 0.0f)},
             Case{"higher sorting order (canvas) first", Hit(ui, 0.0f, 1.0f, 0, 5),
                  Hit(ui, 0.0f, 0.0f, 9, 1)},
             Case{"deeper in the same caster first", Hit(ui, 0.0f, 1.0f, 3), Hit(ui, 0.0f, 0.0f, 2)},
             Case{"depth is not compared across casters", Hit(world, 1.0f, 1.0f, 0),
                  Hit(other, 2.0f, 0.0f, 5)},
             Case{"nearer first", Hit(world, 1.0f, 1.0f), Hit(world, 2.0f, 0.0f)},
             Case{"earlier index on a tie", Hit(world, 1.0f, 0.0f), Hit(other, 1.0f, 1.0f)},
         }) {
        // Both directions are checked because a sort needs a strict order: two hits must not each
        // come before the other.
        EXPECT_TRUE(RaycastComesFirst(c.first, c.second)) << c.what;
        EXPECT_FALSE(RaycastComesFirst(c.second, c.first)) << c.what;
    }
}

TEST(RaycastOrder, SortPutsTheUiHitFirst) {
    const Prioritised ui(kUiRaycasterPriority);
    const Prioritised world(0);
    // The UI hit is last in the list and ties with the first scene hit on distance, so only its
    // priority can move it to the front.
    std::vector<RaycastResult> hits{Hit(world, 0.0f, 0.0f), Hit(world, 5.0f, 1.0f), Hit(ui, 0.0f, 2.0f)};
    SortRaycastResults(hits);
    EXPECT_EQ(hits[0].module, &ui);
    EXPECT_EQ(hits[1].distance, 0.0f);
    EXPECT_EQ(hits[2].distance, 5.0f);
}

} // namespace
} // namespace Engine
