/*
 * Checks which OpenAL back ends are left out on a given machine. Each table row describes a
 * machine by its files and environment variables, along with the exclusion string expected for it.
 * The test writes those files under a temporary root, answers variable lookups from the row and
 * passes both to ReadSoundSystemFacts, whose result goes to OpenAlDriverExclusions. The host's own
 * sound setup therefore does not decide the outcome.
 */
#include "Engine/Audio/OpenAlDrivers.h"
#include "Tests/Support/TempDirectory.h"

#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
namespace {

// A machine: files under a fresh root ("{root}" in a variable's value is that root) and variables.
struct Machine {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // path under the root, contents
    std::map<std::string, std::string> variables;
    // The expected result. nullopt means that no exclusion string is returned, which is not the
    // same as an empty one.
    std::optional<std::string> exclusions;
};

// In OpenAL Soft's driver list a leading '-' leaves a back end out, and the trailing comma keeps
// the unnamed ones available. The comparison is exact, so order and commas matter. These strings
// stand above kMachines because its rows copy them while it is initialized.
const std::string kNoSound = "-pulse,-alsa,-sndio,-port,-oss,-null,";
const std::string kAlsaOnly = "-pulse,-oss,-null,";
const std::string kSndioServer = "-pulse,-alsa,-port,-oss,-null,";

const Machine kMachines[] = {
    {"nothing", {}, {}, kNoSound},
    {"the user chose the drivers", {}, {{"ALSOFT_DRIVERS", "alsa"}}, std::nullopt},
    {"a server's socket",
     {{"run/user/1000/pulse/native", ""}},
     {{"XDG_RUNTIME_DIR", "{root}/run/user/1000"}},
     std::nullopt},
    {"a named server", {}, {{"PULSE_SERVER", "tcp:speakers"}}, std::nullopt},
    {"a system-wide server", {{"run/pulse/native", ""}}, {}, std::nullopt},
    {"a daemon that can be started", {{"usr/bin/pulseaudio", ""}}, {}, std::nullopt},
    {"the shipped client configuration",
     {{"etc/pulse/client.conf", "; default-server =\n; autospawn = yes\n"}},
     {},
     kNoSound},
    {"a client configuration naming a server",
     {{"etc/pulse/client.conf", "  default-server = tcp:speakers\n"}},
     {},
     std::nullopt},
    {"a user's client configuration",
     {{"home/pulse/client.conf", "default-server = unix:/tmp/pulse\n"}},
     {{"XDG_CONFIG_HOME", "{root}/home"}},
     std::nullopt},
    {"a sound card",
     {{"proc/asound/cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"}},
     {},
     kAlsaOnly},
    {"the kernel's empty card list", {{"proc/asound/cards", "--- no soundcards ---\n"}}, {}, kNoSound},
    {"an ALSA configuration", {{"etc/asound.conf", "pcm.!default { type plug }\n"}}, {}, kAlsaOnly},
    {"a user's ALSA configuration", {{"home/.asoundrc", ""}}, {{"HOME", "{root}/home"}}, kAlsaOnly},
    {"a sndio server's sockets", {{"tmp/sndio/sock0", ""}}, {}, kSndioServer},
    {"a named sndio server", {}, {{"AUDIODEVICE", "snd@speakers/0"}}, kSndioServer},
    {"an OSS device", {{"dev/dsp", ""}}, {}, "-pulse,-alsa,-sndio,-port,-null,"},
};

class OpenAlDriversTest : public testing::TestWithParam<Machine> {};

TEST_P(OpenAlDriversTest, LeavesOutOnlyBackEndsThatCannotPlay) {
    const Machine& machine = GetParam();
    const TestSupport::TempDirectory root("openal-drivers");
    for (const auto& [path, contents] : machine.files) {
        const auto file = root.path() / path;
        // An ofstream does not create missing directories, so "run/user/1000/pulse" has to exist
        // first.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the contents are written
        // before the facts are read.
        std::ofstream(file) << contents;
    }
    const auto environment = [&](std::string_view name) -> std::optional<std::string> {
        const auto found = machine.variables.find(std::string(name));
        if (found == machine.variables.end()) {
            return std::nullopt;
        }
        std::string value = found->second;
        // Just a leading "{root}", six characters long, is replaced: "{root}/home" becomes a path
        // in the temporary directory, while "tcp:speakers" passes unchanged.
        if (value.starts_with("{root}")) {
            value.replace(0, 6, root.path().string());
        }
        return value;
    };
    EXPECT_EQ(OpenAlDriverExclusions(ReadSoundSystemFacts(environment, root.path())), machine.exclusions);
}

INSTANTIATE_TEST_SUITE_P(Machines, OpenAlDriversTest, testing::ValuesIn(kMachines),
                         [](const testing::TestParamInfo<Machine>& param) {
                             std::string name;
                             for (const char c : std::string(param.param.name)) {
                                 // GoogleTest wants letters, digits and underscores in these
                                 // names, and no duplicates: "a server's socket" becomes
                                 // "a_server_s_socket". The cast keeps a negative char out of
                                 // isalnum, where it would be undefined behaviour.
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

} // namespace
} // namespace Engine
