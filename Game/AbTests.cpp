/*
 * Holds the table of A/B tests and copies the assigned groups into the public name fields.
 * OnCreateEntries declares an entry for each row of the table, and FetchAssigned later looks those
 * entries up by prefix, so the prefixes must match in both places.
 */
#include "Game/AbTests.h"

namespace Tarnwick {

void AbTests::Set(std::string_view prefix, std::vector<std::string> values) {
    AbTestsBase::Set<Test>(prefix, std::move(values));
}

const std::vector<std::pair<std::string_view, std::vector<std::string>>>& AbTests::Declarations() {
    // Built on the first call and kept for the rest of the program, so callers may hold the
    // reference. Group order matters because the first group is the default.
    static const std::vector<std::pair<std::string_view, std::vector<std::string>>> declarations{
        {"LevelTable", {"WithSnow", "2", "GW"}},
        {"ControlScheme", {"AnywhereV2", "AnywhereHybrid"}},
        {"Effect", {"TrailsOff", "TrailsOn", "TrailsBoldAdaptive"}},
        {"HorizontalMove", {"On", "Off", "WithRocket"}},
        {"NearMiss", {"Off", "On"}},
        {"SpeedEffect", {"Off", "ParticleFew"}},
    };
    return declarations;
}

void AbTests::OnCreateEntries() {
    for (const auto& [prefix, groups] : Declarations()) {
        Set(prefix, groups);
    }
}

std::optional<std::string> AbTests::AssignedValue(const Velkor::HyperCasual::AbTestValueList& values,
                                                  std::string_view prefix) const {
    // A prefix without an entry yields no value, so a misspelled one in FetchAssigned would leave
    // its field empty.
    const auto* entry = FindEntry(prefix);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return values.GetTestGroupStringValue(*entry);
}

void AbTests::FetchAssigned(const Velkor::HyperCasual::AbTestValueList& values) {
    LevelTableName = AssignedValue(values, "LevelTable");
    ControlSchemeName = AssignedValue(values, "ControlScheme");
    EffectName = AssignedValue(values, "Effect");
    HorizontalMoveName = AssignedValue(values, "HorizontalMove");
    NearMissName = AssignedValue(values, "NearMiss");
    SpeedEffectName = AssignedValue(values, "SpeedEffect");
}

} // namespace Tarnwick
