#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Storage/PreferenceFile.h"
#include "Engine/Storage/PreferenceValues.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Engine {

struct PreferenceStoreOptions {
    std::string fileName = "preferences.db";
    // How long a save waits for another connection's lock before it reports failure.
    std::chrono::milliseconds busyTimeout{500};
};

// The device's key-value preference store. Reads and writes work on memory; Save() writes every change
// since the previous save to the file in one transaction, synced to the disk at once unless asked to
// leave that to the next durable save. Nothing here throws or crashes on a bad
// disk: a file that cannot be used leaves the store working in memory, and failures are logged and
// reported by Save(). Main thread only.
class PreferenceStore {
public:
    // Opens (or creates) the store file in `directory`, the application's data directory. A damaged
    // file is renamed aside (never deleted) and a fresh one started; when no file can be used at all
    // the store keeps its values in memory only.
    explicit PreferenceStore(const std::filesystem::path& directory, LogSink log = {},
                             PreferenceStoreOptions options = {});
    // A store that never touches the disk, for tools and tests; its Save() always succeeds.
    static PreferenceStore InMemory(LogSink log = {});

    PreferenceStore(PreferenceStore&&) noexcept = default;
    PreferenceStore& operator=(PreferenceStore&&) noexcept = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    ~PreferenceStore() = default;

    // The int under `key`, or `defaultValue` when the key is absent or holds a text (logged once per
    // key: a value of the wrong kind is damage, not a first start).
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    // The text under `key`, or `defaultValue` when the key is absent or holds an int (logged once per
    // key).
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string value);
    bool HasKey(std::string_view key) const;
    // The value under `key` of either kind, or null when absent; valid until the key next changes.
    const PreferenceValue* Find(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last successful save in one transaction, synced to the disk as
    // `durability` says. True when they are in the file (or there was nothing to write); false when
    // they are not, in which case they stay pending and the next Save() tries again. After a fallback
    // to memory it returns false.
    bool Save(SaveDurability durability = SaveDurability::Durable);

    // Whether the store has a file behind it; false after a fallback to memory.
    bool persistent() const { return file_.has_value(); }
    bool hasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }
    // Where the store keeps (or tried to keep) its file; empty for an in-memory store.
    const std::filesystem::path& filePath() const { return filePath_; }

private:
    explicit PreferenceStore(LogSink log);

    void OpenFile(const PreferenceStoreOptions& options);
    void Open(std::chrono::milliseconds busyTimeout);
    void Set(std::string_view key, PreferenceValue value);
    void WarnOfKind(std::string_view key, std::string_view held, std::string_view wanted) const;

    LogSink log_;
    std::filesystem::path filePath_;
    std::optional<PreferenceFile> file_;
    PreferenceMap values_;
    PreferenceChanges pending_;
    bool clearAll_ = false;
    bool memoryByRequest_ = false;
    bool warnedMemoryOnly_ = false;
    mutable std::set<std::string, std::less<>> warnedKinds_; // keys read as the other kind
};

} // namespace Engine
