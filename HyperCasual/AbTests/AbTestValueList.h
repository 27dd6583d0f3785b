#pragma once

#include "HyperCasual/AbTests/AbTestEntry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velkor::HyperCasual {

// A read-only view of an install's stored A/B groups: position i holds the raw value of the test with
// index i, its prefix, "_" and the group ("" where no test holds the index). The view refers to the
// list it was given, not a copy, so it sees later changes; that list must outlive the view.
class AbTestValueList {
public:
    // A null list reads as an install without any group.
    explicit AbTestValueList(const std::vector<std::string>* rawValues) : values_(rawValues) {}

    // The raw value at `index`; none outside the list.
    std::optional<std::string> GetTestGroupRawValue(std::int32_t index) const;
    // The group when the raw value at `index` belongs to `prefix` (begins with prefix + "_").
    bool TryGetTestGroupStringValue(std::optional<std::string>& value, std::int32_t index,
                                    std::string_view prefix) const;
    bool HasTestGroupValue(const AbTestEntry& entry) const;

    std::string GetTestGroupStringValue(std::int32_t index, std::string_view prefix,
                                        std::string defaultValue) const;
    // Falls back to the entry's first value; the entry must have one.
    std::string GetTestGroupStringValue(const AbTestEntry& entry) const;
    // Falls back to `defaultValue`, also for no entry.
    std::string GetTestGroupStringValue(const AbTestEntry* entry, std::string defaultValue) const;

    bool GetTestGroupBoolValue(std::int32_t index, std::string_view prefix, bool defaultValue) const;
    // ToBool of the group or of the entry's first value, defaulting to false.
    bool GetTestGroupBoolValue(const AbTestEntry& entry) const;
    bool GetTestGroupBoolValue(const AbTestEntry* entry, bool defaultValue) const;

    std::int32_t GetTestGroupIntValue(std::int32_t index, std::string_view prefix,
                                      std::int32_t defaultValue) const;
    // ToInt of the group or of the entry's first value, defaulting to 0.
    std::int32_t GetTestGroupIntValue(const AbTestEntry& entry) const;
    std::int32_t GetTestGroupIntValue(const AbTestEntry* entry, std::int32_t defaultValue) const;

private:
    std::optional<std::string> GroupOrNone(std::int32_t index, std::string_view prefix) const;
    // "on" / "off" in any case; anything else, or nothing, gives the default.
    static bool ToBool(const std::optional<std::string>& value, bool defaultValue);
    // A decimal 32-bit integer with optional surrounding white space and sign; else the default.
    static std::int32_t ToInt(const std::optional<std::string>& value, std::int32_t defaultValue);

    const std::vector<std::string>* values_;
};

} // namespace Velkor::HyperCasual
