#pragma once

#include "Engine/Core/Log.h"
#include "Sdk/Common/EventRecord.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Sdk {

// The store's file name in the data directory.
inline constexpr const char* eventStoreFileName = "events.db";

struct EventStoreOptions {
    std::string fileName = eventStoreFileName;
    // How long a write waits for another process (a dump, say) to release the file.
    std::chrono::milliseconds busyTimeout{2000};
    // How long the writer lets records gather before it commits them (a Flush does not wait for it):
    // fewer, larger transactions, and fewer wake-ups of the writer.
    std::chrono::milliseconds batchWindow{50};
    // How many of the newest records the file keeps; older ones are dropped as new ones are written,
    // so the file of a long-lived install stays bounded.
    std::int64_t keepRecords = 10000;
};

// What the local SDKs report, kept in an SQLite file in the data directory so a developer can read
// back what the game sent. Appending is cheap and never blocks on the disk: a writer thread commits
// whatever has piled up in one transaction. A file that cannot be written loses those records and
// says so in the log; it never stops the caller.
//
// Main thread only; background work waits on `opened()`. Messages of the writer are logged on the main
// thread by the next `Append` or `Flush`.
class EventStore {
public:
    EventStore(const std::filesystem::path& directory, Engine::LogSink log = {},
               EventStoreOptions options = {});
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;
    // Writes what is still pending, then stops the writer.
    ~EventStore();

    void Append(EventRecord record);

    // Blocks until every record appended so far has been written (or lost); true when all of them
    // reached the file.
    bool Flush();

    // Becomes ready once the writer has tried to open the file: true when it is usable. Copies may wait
    // on any thread and outlive the store.
    const std::shared_future<bool>& opened() const { return opened_; }

    const std::filesystem::path& filePath() const { return filePath_; }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable progress;
        std::vector<EventRecord> pending; // swapped with the writer's batch, whose capacity it reuses
        // Written records go back to the main thread, which made them, to be freed there: freeing on
        // the writer would make both threads contend for the allocator's locks.
        std::vector<EventRecord> spent;
        std::uint64_t appended = 0;
        std::uint64_t processed = 0;
        std::uint64_t lost = 0; // records that were handed to a failed write
        std::promise<bool> opened;
        std::vector<std::pair<Engine::LogType, std::string>> messages; // for the main thread's log
        std::atomic<bool> hasMessages{false};
        int flushing = 0; // callers waiting in Flush: the writer commits at once
        bool stop = false;
    };

    class Writer;
    static void RunWriter(std::shared_ptr<Shared> shared, std::filesystem::path path,
                          EventStoreOptions options);
    void WriteInline();
    void ReportMessages();

    Engine::LogSink log_;
    std::filesystem::path filePath_;
    std::shared_ptr<Shared> shared_;
    std::shared_future<bool> opened_;
    std::uint64_t reportedLost_ = 0;
    std::chrono::milliseconds batchWindow_;
    std::thread writer_;
    // A build without threads writes on the caller's thread.
    std::unique_ptr<Writer> inlineWriter_;
    std::vector<EventRecord> inlineBatch_;
    std::optional<std::chrono::steady_clock::time_point> firstPendingAt_;
};

} // namespace Sdk
