/*
 * Checks the two halves of the A/B test framework: reading a player's group from raw
 * "prefix_group" strings, and building the table of active tests from declarations.
 * AbTestValueList looks up a raw string by index, matches its prefix and converts the rest,
 * falling back to a default. AbTestsBase::CreateEntries calls OnCreateEntries, which ScriptedTests
 * overrides to declare whatever a test lists, and returns entries placed by index. Bad
 * declarations show up as exception lines in the log, not as thrown errors.
 */
#include "HyperCasual/AbTests/AbTestsBase.h"
#include "Tests/HyperCasual/TestSupport/HyperCasualFakes.h"

#include <array>
#include <gtest/gtest.h>

using namespace Velkor::HyperCasual;
using HyperCasualTest::QuietLog;

namespace {

// The enumerator values are the indexes under test: 99 is the highest accepted and 100 the first
// refused, and the gap after 2 leaves empty slots.
enum class Tests { First = 0, Second = 1, Third = 2, Last = 99, TooFar = 100 };

// The unnamed parameter only selects the overload for this enumeration; the table is the same
// whatever value is passed. A prefix missing here, such as "Nope", is unknown to the framework.
constexpr auto AbTestNames(Tests) {
    return std::array{
        std::pair{std::string_view("First"), Tests::First},
        std::pair{std::string_view("Second"), Tests::Second},
        std::pair{std::string_view("Third"), Tests::Third},
        std::pair{std::string_view("Last"), Tests::Last},
        std::pair{std::string_view("TooFar"), Tests::TooFar},
    };
}

// Three names on one index.
enum class SharedIndex { A = 1, B = 1, C = 1 };

// The three enumerators compare equal, so only the text in each pair tells them apart.
constexpr auto AbTestNames(SharedIndex) {
    return std::array{std::pair{std::string_view("A"), SharedIndex::A},
                      std::pair{std::string_view("B"), SharedIndex::B},
                      std::pair{std::string_view("C"), SharedIndex::C}};
}

// A test set whose declarations the test gives as (prefix, values) in order.
template <class Enumeration>
class ScriptedTests final : public AbTestsBase {
public:
    ScriptedTests(Engine::Log& log, std::vector<std::pair<std::string, std::vector<std::string>>> declared)
        : AbTestsBase(log), declared_(std::move(declared)) {}
    void FetchAssigned(const AbTestValueList&) override {}

private:
    // Declarations are made in the order given, which matters when two share an index or a prefix:
    // the tests below expect the earlier one to stay.
    void OnCreateEntries() override {
        for (const auto& [prefix, values] : declared_) {
            this->template Set<Enumeration>(prefix, values);
        }
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> declared_;
};

// An empty slot becomes "-", so a gap in the indexes shows up in the comparison instead of being
// dereferenced.
std::vector<std::string> Prefixes(const std::vector<AbTestEntryPtr>& active) {
    std::vector<std::string> prefixes;
    for (const AbTestEntryPtr& entry : active) {
        prefixes.push_back(entry ? entry->prefix : "-");
    }
    return prefixes;
}

} // namespace

TEST(AbTestValueList, LooksUpGroupsByIndexAndPrefix) {
    // The position in this list is the test's index. "Q_x" at 1 answers for index 1 and prefix Q
    // only; asking index 0 for Q finds an empty string and gives the default.
    const std::vector<std::string> raw{"", "Q_x", "LevelTable_2", "Effect_A_B", "P_"};
    const AbTestValueList values(&raw);

    EXPECT_EQ(values.GetTestGroupStringValue(1, "Q", "default"), "x");
    EXPECT_EQ(values.GetTestGroupStringValue(0, "Q", "default"), "default") << "empty raw value";
    EXPECT_EQ(values.GetTestGroupStringValue(1, "R", "default"), "default") << "another test's value";
    EXPECT_EQ(values.GetTestGroupRawValue(5), std::nullopt);
    EXPECT_EQ(values.GetTestGroupRawValue(-1), std::nullopt);
    EXPECT_EQ(values.GetTestGroupIntValue(2, "LevelTable", 0), 2);
    EXPECT_EQ(values.GetTestGroupStringValue(2, "Level", "none"), "none") << "prefix must be followed by _";
    EXPECT_EQ(values.GetTestGroupStringValue(3, "Effect", ""), "A_B") << "only the first _ is structural";
    std::optional<std::string> group;
    EXPECT_TRUE(values.TryGetTestGroupStringValue(group, 4, "P"));
    EXPECT_EQ(group, "") << "an empty group is still a group";

    // A null list acts like an empty one, so lookups give their default.
    EXPECT_EQ(AbTestValueList(nullptr).GetTestGroupStringValue(0, "Q", "d"), "d");
}

TEST(AbTestValueList, EntryLookupsFallBackToFirstValueOrExplicitDefault) {
    // With no raw values, each lookup below has to take its fallback path.
    const std::vector<std::string> raw;
    const AbTestValueList values(&raw);
    const AbTestEntry flag = AbTestEntry::CreateBool(3, "P");
    EXPECT_EQ(flag.values, (std::vector<std::string>{"on", "off"}));
    // Without a default the entry's first value stands in, here "on", which also reads as true.
    EXPECT_EQ(values.GetTestGroupStringValue(flag), "on");
    EXPECT_TRUE(values.GetTestGroupBoolValue(flag));
    EXPECT_FALSE(values.GetTestGroupBoolValue(&flag, false)) << "explicit default, not the first value";
    EXPECT_EQ(values.GetTestGroupStringValue(nullptr, "d"), "d");
    EXPECT_EQ(values.GetTestGroupIntValue(nullptr, 7), 7);
    EXPECT_FALSE(values.HasTestGroupValue(flag));
}

// The list is held by pointer, not copied, so the vector must outlive the view.
TEST(AbTestValueList, ViewSeesLaterChangesOfItsList) {
    std::vector<std::string> raw;
    const AbTestValueList values(&raw);
    raw.push_back("Q_late");
    EXPECT_EQ(values.GetTestGroupStringValue(0, "Q", ""), "late");
}

TEST(AbTestValueList, BoolAndIntConversions) {
    struct Case {
        std::string group;
        bool defaultBool;
        bool expectedBool;
        std::int32_t defaultInt;
        std::int32_t expectedInt;
    };
    // Surrounding spaces and a plus sign are accepted, but trailing letters are not: "4x" gives
    // the default -1, not 4. The last row is one above the int32 maximum of 2147483647 and gives
    // its default 9 instead of wrapping.
    const Case cases[] = {
        {"ON", false, true, 0, 0},          {"Off", true, false, 0, 0},
        {"maybe", true, true, 5, 5},        {"", true, true, 5, 5},
        {" 42 ", false, false, 0, 42},      {"4x", false, false, -1, -1},
        {"+7", false, false, 0, 7},         {"-2147483648", false, false, 0, -2147483647 - 1},
        {"2147483648", false, false, 9, 9},
    };
    for (const Case& c : cases) {
        // The group is wrapped as a raw value, so the empty group becomes "T_". That is a valid
        // raw value whose empty group converts to neither type.
        const std::vector<std::string> raw{"T_" + c.group};
        const AbTestValueList values(&raw);
        EXPECT_EQ(values.GetTestGroupBoolValue(0, "T", c.defaultBool), c.expectedBool) << c.group;
        EXPECT_EQ(values.GetTestGroupIntValue(0, "T", c.defaultInt), c.expectedInt) << c.group;
    }
}

TEST(AbTestsBase, ActiveEntriesByIndexWithEmptySlotsAndListing) {
    QuietLog log;
    // Declared in reverse to show that the position in the result comes from the enumerator's
    // index and not from the order of declaration.
    ScriptedTests<Tests> tests(log.log, {{"Third", {"a", "b"}}, {"First", {"x", "y"}}});
    const auto active = tests.CreateEntries();
    EXPECT_EQ(Prefixes(active), (std::vector<std::string>{"First", "-", "Third"}));
    EXPECT_EQ(active[2]->index, 2);
    ASSERT_EQ(log.Messages(Engine::LogType::Log).size(), 1u);
    // The unused index 1 still gets a line, with nothing after the tab, so line numbers and
    // indexes stay in step.
    EXPECT_EQ(log.Messages(Engine::LogType::Log)[0], "[Active AB Tests]\n0\tFirst\n1\t\n2\tThird");
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
}

TEST(AbTestsBase, IndexLimitIs99) {
    QuietLog accepted;
    // Index 99 alone gives 100 slots, 0 to 99, with the lower ones empty.
    EXPECT_EQ(ScriptedTests<Tests>(accepted.log, {{"Last", {"a", "b"}}}).CreateEntries().size(), 100u);
    EXPECT_EQ(accepted.Count(Engine::LogType::Exception), 0u);

    QuietLog rejected;
    // "First" is valid by itself, but the result is empty because the limit is applied to the set
    // as a whole.
    const auto active =
        ScriptedTests<Tests>(rejected.log, {{"First", {"a", "b"}}, {"TooFar", {"a", "b"}}}).CreateEntries();
    EXPECT_TRUE(active.empty()) << "one index of 100 disables every test";
    EXPECT_EQ(rejected.Messages(Engine::LogType::Exception),
              (std::vector<std::string>{"AB Test index over 100. BUG!"}));
    EXPECT_EQ(rejected.Messages(Engine::LogType::Log), (std::vector<std::string>{"[Active AB Tests]"}));
}

TEST(AbTestsBase, SharedIndexPrefersATestWithAChoice) {
    struct Case {
        std::vector<std::pair<std::string, std::vector<std::string>>> declared;
        std::string active;
        std::vector<std::string> exceptions;
    };
    // A test with a single value offers no choice, so it gives way silently whether it comes
    // before or after the other. With three real choices, A stays and B and C are each reported
    // against it, which makes two lines.
    const Case cases[] = {
        {{{"A", {"only"}}, {"B", {"x", "y"}}}, "B", {}},
        {{{"B", {"x", "y"}}, {"A", {"only"}}}, "B", {}},
        {{{"A", {"x", "y"}}, {"B", {"x", "y"}}, {"C", {"x", "y"}}},
         "A",
         {"AB Test Index Duplication: 1: A and B values:2",
          "AB Test Index Duplication: 1: A and C values:2"}},
    };
    for (const Case& c : cases) {
        QuietLog log;
        // The test set is a temporary that is gone after this statement, so the returned entries
        // must stay valid without it.
        const auto active = ScriptedTests<SharedIndex>(log.log, c.declared).CreateEntries();
        // The shared index is 1, so the result has two slots and slot 0 is null.
        ASSERT_EQ(active.size(), 2u);
        EXPECT_EQ(active[0], nullptr);
        EXPECT_EQ(active[1]->prefix, c.active);
        EXPECT_EQ(log.Messages(Engine::LogType::Exception), c.exceptions);
    }
}

TEST(AbTestsBase, UnknownOrRepeatedPrefixIsLoggedAndSkipped) {
    QuietLog log;
    const auto active =
        ScriptedTests<Tests>(log.log, {{"First", {"a", "b"}}, {"Nope", {"a", "b"}}, {"First", {"c", "d"}}})
            .CreateEntries();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]->values, (std::vector<std::string>{"a", "b"})) << "the first declaration stays";
    // One line is for the unknown "Nope" and one for the second "First".
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
}
