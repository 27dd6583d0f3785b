#pragma once

#include "HyperCasual/AbTests/AbTestsBase.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Stacker {

// Stacker's one A/B test: how fast the blocks slide. Read once the groups are assigned.
class AbTests : public Velkor::HyperCasual::AbTestsBase {
public:
    enum class Test { BlockSpeed = 0 };

    static constexpr std::string_view slow = "Slow";
    static constexpr std::string_view fast = "Fast";

    // Problems with the declarations go to `log`, which must outlive the tests.
    explicit AbTests(Engine::Log& log) : AbTestsBase(log) {}

    // None until FetchAssigned.
    std::optional<std::string> blockSpeedName;

    // The assigned group, or the test's first value when none is assigned.
    void FetchAssigned(const Velkor::HyperCasual::AbTestValueList& values) override;

protected:
    void OnCreateEntries() override;
};

constexpr auto AbTestNames(AbTests::Test) {
    return std::array{std::pair{std::string_view("BlockSpeed"), AbTests::Test::BlockSpeed}};
}

} // namespace Stacker
