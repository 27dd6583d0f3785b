// `--ab Prefix=Group` (repeatable; the input's lines are the values): checked against the game's
// tests, then put over the stored groups as the game reads them.
#include "App/CommandLine.h"
#include "Game/AbTests.h"
#include "HyperCasual/AbTests/AbTestOverrides.h"
#include "Tests/Fuzz/FuzzInput.h"

#include <algorithm>
#include <stdexcept>

namespace FuzzTargets {

// Each input line becomes one `--ab` value on a built command line, which the real parser then
// accepts or refuses. A refusal ends the run once its exit code and message length pass. Accepted
// overrides are laid over empty stored groups, and each resulting value must be a group its test
// declares.
int AbGroupOverrides(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"tarnwick"};
    const std::string_view text = AsText(data, size);
    for (std::size_t start = 0; start <= text.size();) {
        // The bound is `<=`, so text after the last newline counts even when empty: "A=x\n" gives
        // "A=x" and then "", and empty input gives one empty value. `min` turns a failed find into
        // the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        words.emplace_back("--ab");
        words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // These pointers borrow from `words`, which must not grow or change from here on.
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (line.message) {
        if (line.exitCode == 0 || line.message->size() > 4096 + text.size()) {
            throw std::logic_error("a refused --ab without an error exit or with a runaway message");
        }
        return 0;
    }
    const auto& declarations = Tarnwick::AbTests::Declarations();
    std::vector<Velkor::HyperCasual::AbTestEntryPtr> entries;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        entries.push_back(std::make_shared<Velkor::HyperCasual::AbTestEntry>(
            static_cast<std::int32_t>(i), std::string(declarations[i].first), declarations[i].second));
    }
    // Empty stored groups mean a non-empty result can only have come from an override.
    const std::vector<std::string> stored(declarations.size(), "");
    const std::vector<std::string> values =
        Velkor::HyperCasual::OverriddenGroupValues(Velkor::HyperCasual::AbTestValueList(&stored), entries,
                                                   Velkor::HyperCasual::AbTestOverrides{line.game.abGroups});
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].empty()) {
            continue;
        }
        const std::string prefix = std::string(declarations[i].first) + "_";
        const auto& groups = declarations[i].second;
        // Results are matched to declarations by position. For a test "Speed", "Speed_Normal" must
        // start with "Speed_", and the remaining "Normal" must be among its groups.
        if (values[i].rfind(prefix, 0) != 0 ||
            std::find(groups.begin(), groups.end(), values[i].substr(prefix.size())) == groups.end()) {
            throw std::logic_error("an accepted --ab gave the group value " + values[i]);
        }
    }
    return 0;
}

} // namespace FuzzTargets
