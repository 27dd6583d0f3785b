#pragma once

// What the end-to-end tests of the executables share: running one, reading what its local SDKs
// recorded (`--dump-events`) and what its preference store holds, in a directory of their own.
#include "Tests/Support/TempDirectory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace TestSupport {

using Json = nlohmann::ordered_json;

struct ProcessOutput {
    int exitCode = -1;
    std::string text;
};

// Runs `executable arguments` with standard error dropped (or, with `withErrors`, mixed into the
// output); its exit code and standard output.
inline ProcessOutput RunExecutable(const std::string& executable, const std::string& arguments,
                                   bool withErrors = false) {
    const std::string command = executable + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    ProcessOutput output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.text.append(buffer.data(), read);
    }
    const int status = ::pclose(pipe);
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// Starts `executable arguments...` with its output dropped and returns at once; its process id, or -1.
inline pid_t SpawnExecutable(const std::string& executable, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{executable};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(executable.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

// Waits for a spawned process; its exit code, or -1 when it did not exit by itself (a signal ended it).
inline int WaitForExit(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What `executable --dump-events` prints for the data directory, one record a line.
inline std::vector<Json> DumpEvents(const std::string& executable, const std::filesystem::path& data) {
    const ProcessOutput dump = RunExecutable(executable, "--dump-events --data-dir " + data.string());
    EXPECT_EQ(dump.exitCode, 0);
    std::vector<Json> lines;
    std::istringstream text(dump.text);
    for (std::string line; std::getline(text, line);) {
        lines.push_back(Json::parse(line));
    }
    return lines;
}

// The records of one SDK and kind, and of one name when given.
inline std::vector<Json> Select(const std::vector<Json>& lines, const std::string& sdk,
                                const std::string& kind, const std::string& name = "") {
    std::vector<Json> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found), [&](const Json& line) {
        return line["sdk"] == sdk && line["kind"] == kind && (name.empty() || line["name"] == name);
    });
    return found;
}

inline std::vector<std::string> Names(const std::vector<Json>& lines) {
    std::vector<std::string> names;
    for (const Json& line : lines) {
        names.push_back(line["name"].get<std::string>());
    }
    return names;
}

// `lines` without what the wall clock sets: each record's time and the install time of a first open.
inline std::vector<Json> WithoutWallClock(std::vector<Json> lines) {
    for (Json& line : lines) {
        line.erase("time");
        if (line.contains("parameters") && line["parameters"].is_object()) {
            line["parameters"].erase("install_time");
        }
    }
    return lines;
}

// The text stored under `key` in a preference store's database; empty when there is none.
inline std::string StoredPreference(const std::filesystem::path& database, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// The layer's save record as stored in `data`, without its first-open date (the wall clock's).
inline Json StoredRecordWithoutWallClock(const std::filesystem::path& data) {
    const std::string text =
        StoredPreference(data / "preferences.db", "Velkor.HyperCasual.SystemService.SaveData");
    Json record = text.empty() ? Json() : Json::parse(text);
    if (record.is_object()) {
        record.erase("firstOpenTime");
    }
    return record;
}

// A whole file's bytes; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace TestSupport
