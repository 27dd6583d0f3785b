/*
 * Keeps records in an SQLite file, with the disk work on a writer thread where threads exist.
 * Append puts a record in Shared::pending; RunWriter swaps the whole list out, and Writer hands it
 * to EventFile, which inserts it in one transaction. Records are numbered by counting: `appended`
 * grows with each Append, and `processed` catches up after each batch, written or lost, which is
 * what Flush waits for. Log messages from the writer travel back through Shared too, under its
 * mutex. Without threads the same Writer runs inline, called from Append and Flush.
 */
#include "Sdk/Common/EventStore.h"

#include "Engine/Core/StoppableThread.h"
#include "Engine/Storage/DamagedDatabase.h"
#include "Engine/Storage/PersistentSync.h"
#include "Engine/Storage/SqliteDatabase.h"
#include "Sdk/Common/EventStoreSchema.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace Sdk {

namespace {

// A name that occurs twice keeps its first position and takes the last value: a=1, b=2, a=3
// becomes {"a":3,"b":2}. The replace handler swaps invalid UTF-8 for the replacement character;
// the default would throw, and Write would then roll back the whole batch.
std::string ParametersText(const std::vector<Parameter>& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const Parameter& parameter : parameters) {
        std::visit([&](const auto& value) { object[parameter.name] = value; }, parameter.value);
    }
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The writer's connection: opened lazily, reopened after a failure.
class EventFile {
public:
    EventFile(std::filesystem::path path, std::chrono::milliseconds busyTimeout, std::int64_t keepRecords)
        : path_(std::move(path)), busyTimeout_(busyTimeout), keepRecords_(keepRecords) {}

    // Throws Engine::SqliteError or std::filesystem::filesystem_error.
    void Open() {
        if (database_) {
            return;
        }
        std::filesystem::create_directories(path_.parent_path());
        Engine::SqliteDatabase database = Engine::SqliteDatabase::Open(path_);
        database.SetBusyTimeout(static_cast<int>(busyTimeout_.count()));
        EventStoreSchema::Create(database);
        // The last process to close the file would fold the log into it while the game exits.
        database.KeepWriteAheadLogAtClose();
        database.QuickCheck();
        insert_.emplace(database.Prepare(EventStoreSchema::insertSql));
        trim_.emplace(database.Prepare(EventStoreSchema::trimSql));
        // Set last because database_ marks the file as open: a throw in an earlier step leaves it
        // empty, and the next Open starts again.
        database_.emplace(std::move(database));
    }

    void Write(const std::vector<EventRecord>& records) {
        Open();
        // IMMEDIATE takes SQLite's write lock here, so waiting for another writer happens before
        // the first insert. It stands outside the try because a BEGIN that fails leaves nothing to
        // roll back.
        database_->Execute("BEGIN IMMEDIATE");
        try {
            for (const EventRecord& record : records) {
                const auto micros =
                    std::chrono::duration_cast<std::chrono::microseconds>(record.time.time_since_epoch());
                insert_->BindInt(1, micros.count());
                insert_->BindText(2, record.sdk);
                insert_->BindText(3, record.kind);
                insert_->BindText(4, record.name);
                insert_->BindText(5, ParametersText(record.parameters));
                insert_->Run();
            }
            trim_->BindInt(1, keepRecords_);
            trim_->Run();
            database_->Execute("COMMIT");
        } catch (...) {
            insert_->Reset();
            trim_->Reset();
            // SQLite may end the transaction itself after some errors, a full disk for one; a
            // ROLLBACK would then fail and hide the first error.
            if (database_->InTransaction()) {
                database_->Execute("ROLLBACK");
            }
            throw;
        }
    }

    void Close() {
        // Statements go before their connection: SQLite does not fully close a connection that
        // still has prepared statements.
        trim_.reset();
        insert_.reset();
        database_.reset();
    }

private:
    std::filesystem::path path_;
    std::chrono::milliseconds busyTimeout_;
    std::int64_t keepRecords_;
    std::optional<Engine::SqliteDatabase> database_;
    std::optional<Engine::SqliteStatement> insert_;
    std::optional<Engine::SqliteStatement> trim_;
};

// Opens the file; a damaged one (not a database, or failing its check) is set aside and replaced by a
// new one, so one bad file does not keep analytics off for good. True when a file is usable.
template <class Note, class Report>
bool OpenOrReplace(EventFile& file, const std::filesystem::path& path, Note& note, Report& report) {
    try {
        file.Open();
        return true;
    } catch (const Engine::SqliteError& error) {
        // Other errors, such as a file locked by another process, do not show that its contents
        // are bad, so it stays where it is.
        if (!error.IsCorruption()) {
            report(fmt::format("Event store {} cannot be opened: {}", path.string(), error.what()));
            return false;
        }
        note(Engine::LogType::Error,
             fmt::format("Event store {} is damaged: {}", path.string(), error.what()));
    } catch (const std::exception& error) {
        report(fmt::format("Event store {} cannot be opened: {}", path.string(), error.what()));
        return false;
    }
    const std::optional<std::filesystem::path> aside = Engine::SetAsideDamagedDatabase(path);
    if (!aside) {
        report(fmt::format("Event store {} cannot be moved aside; its records are lost", path.string()));
        return false;
    }
    try {
        file.Open();
    } catch (const std::exception& error) {
        report(fmt::format("Event store {} cannot be created: {}", path.string(), error.what()));
        return false;
    }
    note(Engine::LogType::Warning,
         fmt::format("Event store: kept the damaged file as {} and started a new one", aside->string()));
    return true;
}

} // namespace

// Writes the batches: on the writer thread, or inline in a build without threads.
class EventStore::Writer {
public:
    Writer(Shared& shared, std::filesystem::path path, const EventStoreOptions& options)
        : shared_(shared), path_(std::move(path)), file_(path_, options.busyTimeout, options.keepRecords) {}

    // To be called once, since a promise accepts a single value. A false is not final: each Write
    // tries to open a closed file again.
    void Open() {
        auto note = [this](Engine::LogType level, std::string message) { Note(level, std::move(message)); };
        auto report = [this](std::string message) { Report(std::move(message)); };
        shared_.opened.set_value(OpenOrReplace(file_, path_, note, report));
    }

    // Writes `batch`, which holds the records up to number `target`, and hands it back for freeing.
    void Write(std::vector<EventRecord>& batch, std::uint64_t target) {
        bool written = false;
        try {
            file_.Write(batch);
            written = true;
            failing_ = false;
            Engine::RequestPersistentSync();
        } catch (const std::exception& error) {
            file_.Close(); // reopen on the next batch: the disk may have room again
            Report(fmt::format("Event store {} lost {} records: {}", path_.string(), batch.size(),
                               error.what()));
        }
        {
            std::lock_guard lock(shared_.mutex);
            // Advanced for a lost batch too; otherwise Flush would wait forever for records that
            // are gone.
            shared_.processed = target;
            if (!written) {
                shared_.lost += batch.size();
            }
            if (shared_.spent.empty()) {
                shared_.spent.swap(batch);
            }
        }
        shared_.progress.notify_all();
        batch.clear(); // only when the main thread has not taken the previous batch yet
    }

private:
    void Note(Engine::LogType level, std::string message) {
        std::lock_guard lock(shared_.mutex);
        shared_.messages.emplace_back(level, std::move(message));
        shared_.hasMessages.store(true, std::memory_order_release);
    }
    // Logs the first failure of a series; failing_ then mutes further reports until a batch is
    // written. If Open and the next three writes fail, one message goes out. Note has no such
    // filter.
    void Report(std::string message) {
        std::lock_guard lock(shared_.mutex);
        if (!failing_) {
            shared_.messages.emplace_back(Engine::LogType::Error, std::move(message));
            shared_.hasMessages.store(true, std::memory_order_release);
        }
        failing_ = true;
    }

    Shared& shared_;
    std::filesystem::path path_;
    EventFile file_;
    bool failing_ = false;
};

// The future is taken before the thread starts. Without threads the file is opened right here, so
// opened() is ready when the constructor returns.
EventStore::EventStore(const std::filesystem::path& directory, Engine::LogSink log, EventStoreOptions options)
    : log_(std::move(log)), filePath_(directory / options.fileName), shared_(std::make_shared<Shared>()),
      opened_(shared_->opened.get_future().share()), batchWindow_(options.batchWindow) {
    if constexpr (Engine::threadsAvailable) {
        writer_ = std::thread(RunWriter, shared_, filePath_, options);
    } else {
        inlineWriter_ = std::make_unique<Writer>(*shared_, filePath_, options);
        inlineWriter_->Open();
    }
}

EventStore::~EventStore() {
    Flush();
    if (writer_.joinable()) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stop = true;
        }
        shared_->wake.notify_all();
        writer_.join();
    }
    // With nothing appended, Flush returns without waiting for the writer to open the file;
    // messages from that opening are collected here, after the join.
    ReportMessages();
}

void EventStore::Append(EventRecord record) {
    bool wasEmpty = false;
    std::vector<EventRecord> spent; // freed when this call returns, outside the lock
    {
        std::lock_guard lock(shared_->mutex);
        wasEmpty = shared_->pending.empty();
        shared_->pending.push_back(std::move(record));
        ++shared_->appended;
        if (!shared_->spent.empty()) {
            spent.swap(shared_->spent);
        }
    }
    if (inlineWriter_) {
        // Without a writer thread the records gather here and go out together once the batch window
        // has passed since the first of them.
        const auto now = std::chrono::steady_clock::now();
        // There is no timer, so a later Append does the writing. With a 50 ms window and records
        // at 0, 20 and 60 ms, the third call writes all three; without it they would wait for a
        // Flush.
        if (!firstPendingAt_) {
            firstPendingAt_ = now;
        } else if (now - *firstPendingAt_ >= batchWindow_) {
            WriteInline();
        }
    } else if (wasEmpty) {
        // The writer sleeps only while nothing is pending; waking it per record would cost a system
        // call each time.
        shared_->wake.notify_one();
    }
    if (shared_->hasMessages.load(std::memory_order_acquire)) {
        ReportMessages();
    }
}

bool EventStore::Flush() {
    if (inlineWriter_) {
        WriteInline();
    }
    std::uint64_t lost = 0;
    {
        std::unique_lock lock(shared_->mutex);
        // Records up to this number count for this call. Raising `flushing` cuts the writer's
        // gathering pause short. Inline, everything is processed by now and the wait ends at once.
        const std::uint64_t target = shared_->appended;
        ++shared_->flushing;
        shared_->wake.notify_one();
        shared_->progress.wait(lock, [&] { return shared_->processed >= target; });
        --shared_->flushing;
        lost = shared_->lost;
    }
    ReportMessages();
    // `lost` is a running total, so it is compared with the total at the previous Flush: after 3
    // lost records this returns false and remembers 3, and the next Flush returns true if the
    // total is still 3.
    const bool allWritten = lost == reportedLost_;
    reportedLost_ = lost;
    return allWritten;
}

void EventStore::ReportMessages() {
    std::vector<std::pair<Engine::LogType, std::string>> messages;
    {
        // The list is taken out under the mutex but logged after its release, so a slow log does
        // not hold up the writer.
        std::lock_guard lock(shared_->mutex);
        messages.swap(shared_->messages);
        shared_->hasMessages.store(false, std::memory_order_release);
    }
    for (const auto& [level, message] : messages) {
        log_.Write(level, message);
    }
}

void EventStore::RunWriter(std::shared_ptr<Shared> shared, std::filesystem::path path,
                           EventStoreOptions options) {
    Writer writer(*shared, std::move(path), options);
    writer.Open();
    std::vector<EventRecord> batch;
    for (;;) {
        std::uint64_t target = 0;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stop || !shared->pending.empty(); });
            // Lets more records join: with a 50 ms window, one that arrives 30 ms after the pause
            // began goes into the same transaction.
            shared->wake.wait_for(lock, options.batchWindow,
                                  [&] { return shared->stop || shared->flushing > 0; });
            if (shared->pending.empty()) {
                return; // stopping, and nothing left to write
            }
            batch.swap(shared->pending); // the batch is empty here: it was cleared outside the lock
            // `pending` holds everything not yet taken, so its last record has number `appended`:
            // with 5 processed and 3 pending, the target is 8.
            target = shared->appended;
        }
        writer.Write(batch, target);
    }
}

void EventStore::WriteInline() {
    std::uint64_t target = 0;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->pending.empty()) {
            return;
        }
        inlineBatch_.swap(shared_->pending);
        target = shared_->appended;
    }
    // Writer::Write leaves inlineBatch_ empty, as the next swap needs; otherwise old records would
    // return to `pending` and be written twice.
    inlineWriter_->Write(inlineBatch_, target);
    firstPendingAt_.reset();
}

} // namespace Sdk
