#pragma once

#include "HyperCasual/AbTests/AbTestsBase.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarnwick {

// The game's six A/B tests and the values assigned to this device. Components read the strings once
// per level and compare them exactly; a value a reader does not know selects its plain behaviour.
class AbTests : public Velkor::HyperCasual::AbTestsBase {
public:
    // The tests by prefix; each value is the test's index.
    enum class Test {
        LevelTable = 0,
        ControlScheme = 1,
        Effect = 2,
        HorizontalMove = 3,
        NearMiss = 4,
        SpeedEffect = 5
    };

    // Problems with the declarations go to `log`, which must outlive the tests.
    explicit AbTests(Engine::Log& log) : AbTestsBase(log) {}

    // None until FetchAssigned.
    std::optional<std::string> LevelTableName;
    std::optional<std::string> ControlSchemeName;
    std::optional<std::string> EffectName;
    std::optional<std::string> HorizontalMoveName;
    std::optional<std::string> NearMissName;
    std::optional<std::string> SpeedEffectName;

    // Every test the game declares, by prefix, with its groups in order (the first is the default).
    static const std::vector<std::pair<std::string_view, std::vector<std::string>>>& Declarations();

    // Each test's assigned group, or its first value when none is assigned.
    void FetchAssigned(const Velkor::HyperCasual::AbTestValueList& values) override;

protected:
    void OnCreateEntries() override;

private:
    // Declares one test; its index is the value of the member of Test named like the prefix.
    void Set(std::string_view prefix, std::vector<std::string> values);
    std::optional<std::string> AssignedValue(const Velkor::HyperCasual::AbTestValueList& values,
                                             std::string_view prefix) const;
};

// The names of the test enumeration's members, for the A/B framework.
constexpr auto AbTestNames(AbTests::Test) {
    using Test = AbTests::Test;
    return std::array{
        std::pair{std::string_view("LevelTable"), Test::LevelTable},
        std::pair{std::string_view("ControlScheme"), Test::ControlScheme},
        std::pair{std::string_view("Effect"), Test::Effect},
        std::pair{std::string_view("HorizontalMove"), Test::HorizontalMove},
        std::pair{std::string_view("NearMiss"), Test::NearMiss},
        std::pair{std::string_view("SpeedEffect"), Test::SpeedEffect},
    };
}

} // namespace Tarnwick
