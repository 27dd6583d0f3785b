#include "Game/AbTests.h"

namespace Tarnwick {

void AbTests::Set(std::string_view prefix, std::vector<std::string> values) {
    AbTestsBase::Set<Test>(prefix, std::move(values));
}

void AbTests::OnCreateEntries() {
    Set("LevelTable", {"WithSnow", "2", "GW"});
    Set("ControlScheme", {"AnywhereV2", "AnywhereHybrid"});
    Set("Effect", {"TrailsOff", "TrailsOn", "TrailsBoldAdaptive"});
    Set("HorizontalMove", {"On", "Off", "WithRocket"});
    Set("NearMiss", {"Off", "On"});
    Set("SpeedEffect", {"Off", "ParticleFew"});
}

std::optional<std::string> AbTests::AssignedValue(const Velkor::HyperCasual::AbTestValueList& values,
                                                  std::string_view prefix) const {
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
