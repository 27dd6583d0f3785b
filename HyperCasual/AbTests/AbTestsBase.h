#pragma once

#include "HyperCasual/AbTests/AbTestEntry.h"
#include "HyperCasual/AbTests/AbTestValueList.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {
class Log;
}

namespace Velkor::HyperCasual {

// A game's enumeration of its A/B tests: each member's value is the test's index, and a function
// found by argument-dependent lookup names the members, e.g.
//   enum class Tests { LevelTable = 0, Effect = 1 };
//   constexpr auto AbTestNames(Tests) {
//       return std::array{std::pair{std::string_view("LevelTable"), Tests::LevelTable}, ...};
//   }
template <class T>
concept AbTestEnumeration = std::is_enum_v<T> && requires(T member) {
    {*std::begin(AbTestNames(member))};
};

// The base of a game's A/B test set. The game declares its tests in OnCreateEntries through Set and
// reads the assigned groups in FetchAssigned.
class AbTestsBase {
public:
    virtual ~AbTestsBase() = default;

    // Builds the tests and returns the active ones by index, with empty handles for free indexes.
    std::vector<AbTestEntryPtr> CreateEntries();

    virtual void FetchAssigned(const AbTestValueList& values) = 0;

protected:
    // Problems with the declared tests are reported to `log`, which must outlive the test set.
    explicit AbTestsBase(Engine::Log& log) : log_(log) {}

    virtual void OnCreateEntries() = 0;

    // Adds a test whose index is the value of T's member named exactly `prefix`. A prefix that names
    // no member, or one already added, is logged as an exception and the test is skipped.
    template <AbTestEnumeration T>
    void Set(std::string_view prefix, std::vector<std::string> values) {
        std::optional<std::int32_t> index;
        for (const auto& [name, member] : AbTestNames(T{})) {
            if (name == prefix) {
                index = static_cast<std::int32_t>(member);
                break;
            }
        }
        Add(index, prefix, std::move(values));
    }

    // The declared tests in the order they were added (the map by prefix of the design; prefixes are
    // unique).
    std::vector<AbTestEntryPtr> entries_;
    // The declared test with this prefix, or null.
    const AbTestEntry* FindEntry(std::string_view prefix) const;

private:
    void Add(std::optional<std::int32_t> index, std::string_view prefix, std::vector<std::string> values);
    std::vector<AbTestEntryPtr> ExtractActiveEntries() const;

    Engine::Log& log_;
};

} // namespace Velkor::HyperCasual
