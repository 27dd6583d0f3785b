/*
 * Registers the block speed test with its slow and fast groups, then keeps the assigned group's
 * name, or none if the entry is not found.
 */
#include "Samples/Stacker/Game/AbTests.h"

namespace Stacker {

void AbTests::OnCreateEntries() {
    Set<Test>("BlockSpeed", {std::string(slow), std::string(fast)});
}

void AbTests::FetchAssigned(const Velkor::HyperCasual::AbTestValueList& values) {
    const auto* entry = FindEntry("BlockSpeed");
    blockSpeedName = entry != nullptr ? std::optional(values.GetTestGroupStringValue(*entry)) : std::nullopt;
}

} // namespace Stacker
