#include "Engine/Storage/PreferenceStore.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TempDirectory.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

using Engine::PreferenceStore;
using LogCapture = TestSupport::LogCapture;
using TestSupport::TempDirectory;

std::string PayloadFor(std::int32_t value) {
    return std::string(500, static_cast<char>('a' + value % 26));
}

// A writer process that the parent kills at a moment of its choosing; it reports through a pipe.
class ChildProcess {
public:
    template <class Body>
    explicit ChildProcess(Body body) {
        int fds[2];
        if (::pipe(fds) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            body(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        readEnd_ = fds[0];
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        Kill();
        ::close(readEnd_);
    }

    // The next value the child reported, or none once it has gone.
    std::optional<std::int32_t> Receive() {
        std::int32_t value = 0;
        return ::read(readEnd_, &value, sizeof value) == sizeof value ? std::optional(value) : std::nullopt;
    }

    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

    static void Send(int fd, std::int32_t value) {
        if (::write(fd, &value, sizeof value) != sizeof value) {
            ::_exit(3);
        }
    }

private:
    pid_t pid_ = -1;
    int readEnd_ = -1;
};

// The child keeps saving a counter and a payload derived from it, and reports every value whose Save()
// returned. Killed at a random moment, it must leave a file that opens cleanly and holds a value at
// least as new as the last one reported, with the payload of that same save.
void KillDuringSavesKeepsTheLastAcknowledgedSave(Engine::SaveDurability (*durabilityOf)(std::int32_t value)) {
    TempDirectory directory;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::int32_t previous = 0;
    for (int round = 0; round < 12; ++round) {
        ChildProcess child([&](int fd) {
            PreferenceStore store(directory.path(), [](Engine::LogType, const std::string&) {});
            std::int32_t value = store.GetInt("counter");
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < deadline) {
                ++value;
                store.SetInt("counter", value);
                store.SetString("payload", PayloadFor(value));
                if (store.Save(durabilityOf(value))) {
                    ChildProcess::Send(fd, value);
                }
            }
        });
        std::optional<std::int32_t> acknowledged = child.Receive();
        ASSERT_TRUE(acknowledged.has_value()) << "the writer never saved";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        child.Kill();
        while (const auto later = child.Receive()) {
            acknowledged = later;
        }

        LogCapture log;
        PreferenceStore store(directory.path(), log.Sink());
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
        const std::int32_t value = store.GetInt("counter", -1);
        EXPECT_GE(value, *acknowledged);
        // At most the one save whose acknowledgement the kill cut off.
        EXPECT_LE(value, *acknowledged + 1);
        EXPECT_GT(value, previous);
        EXPECT_EQ(store.GetString("payload"), PayloadFor(value));
        previous = value;
    }
}

TEST(PreferenceDurability, KillDuringSavesKeepsTheLastAcknowledgedSave) {
    KillDuringSavesKeepsTheLastAcknowledgedSave([](std::int32_t) { return Engine::SaveDurability::Durable; });
}

// A save left for the next durable one to sync is in the file all the same: a kill loses none of it.
TEST(PreferenceDurability, KillDuringSavesThatRideOnTheNextSyncKeepsTheLastAcknowledgedSave) {
    KillDuringSavesKeepsTheLastAcknowledgedSave([](std::int32_t value) {
        return value % 3 == 0 ? Engine::SaveDurability::Durable : Engine::SaveDurability::WithNextDurableSave;
    });
}

TEST(PreferenceDurability, KillAfterUnsavedChangesKeepsTheSavedValues) {
    TempDirectory directory;
    ChildProcess child([&](int fd) {
        PreferenceStore store(directory.path());
        store.SetInt("levelIndex", 1);
        if (!store.Save()) {
            ::_exit(2);
        }
        store.SetInt("levelIndex", 2);
        store.SetString("unsaved", "x");
        store.DeleteAll();
        store.SetInt("levelIndex", 3);
        ChildProcess::Send(fd, store.GetInt("levelIndex"));
        std::this_thread::sleep_for(std::chrono::seconds(20));
    });
    ASSERT_EQ(child.Receive(), std::optional<std::int32_t>(3));
    child.Kill();

    PreferenceStore store(directory.path());
    EXPECT_EQ(store.GetInt("levelIndex"), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));
}

} // namespace
