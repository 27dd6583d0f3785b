/*
 * Serves preferences from a map in memory and collects changes for a later save. Setters and
 * deletes update values_ at once and record the same change in pending_; Save hands pending_ and
 * clearAll_ to the file in one commit and empties them once it succeeds. Opening from a directory
 * loads the stored values, setting a damaged file aside and trying once more. Without a file,
 * reads and writes go on in memory.
 */
#include "Engine/Storage/PreferenceStore.h"

#include "Engine/Storage/DamagedDatabase.h"
#include "Engine/Storage/PersistentSync.h"

#include <fmt/format.h>
#include <system_error>

namespace Engine {

PreferenceStore::PreferenceStore(LogSink log) : log_(std::move(log)) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& directory, LogSink log,
                                 PreferenceStoreOptions options)
    : log_(std::move(log)), filePath_(directory / options.fileName) {
    OpenFile(options);
}

PreferenceStore PreferenceStore::InMemory(LogSink log) {
    PreferenceStore store(std::move(log));
    // Tells a store meant to have no file from one that could not use its file: with changes
    // waiting, Save succeeds for the first and fails for the second.
    store.memoryByRequest_ = true;
    return store;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::int32_t>(&found->second);
    if (value == nullptr) {
        WarnOfKind(key, "a text", "an int");
        return defaultValue;
    }
    return *value;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::string(defaultValue);
    }
    const auto* value = std::get_if<std::string>(&found->second);
    if (value == nullptr) {
        WarnOfKind(key, "an int", "a text");
        return std::string(defaultValue);
    }
    return *value;
}

void PreferenceStore::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

const PreferenceValue* PreferenceStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found != values_.end() ? &found->second : nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        values_.erase(found);
    }
    // Recorded even when values_ lacks the key: the file may hold a row that loading skipped for
    // its unexpected form.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // Earlier changes are moot once every row is deleted. After SetInt("a", 1), DeleteAll,
    // SetInt("b", 2), the next commit deletes all rows and then writes only b.
    pending_.clear();
    clearAll_ = true;
}

bool PreferenceStore::Save(SaveDurability durability) {
    if (!hasUnsavedChanges()) {
        return true;
    }
    if (!file_) {
        if (memoryByRequest_) {
            pending_.clear();
            clearAll_ = false;
            return true;
        }
        if (!warnedMemoryOnly_) {
            log_.Warning("Preferences: no usable file; changes are kept in memory only and are lost at exit");
            warnedMemoryOnly_ = true;
        }
        return false;
    }
    try {
        file_->Commit(clearAll_, pending_, durability);
    } catch (const std::exception& error) {
        log_.Error(fmt::format("Preferences: save failed: {}", error.what()));
        return false;
    }
    // Reached only after a successful commit; a failed one returned above with its changes still
    // pending for the next try.
    pending_.clear();
    clearAll_ = false;
    RequestPersistentSync();
    return true;
}

void PreferenceStore::WarnOfKind(std::string_view key, std::string_view held, std::string_view wanted) const {
    // insert reports true only when the key is new to the set, so a key is logged once, whichever
    // getter found it.
    if (warnedKinds_.insert(std::string(key)).second) {
        log_.Warning(fmt::format("Preferences: \"{}\" holds {} where {} is read; using the default", key,
                                 held, wanted));
    }
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // This map gets a copy and the next the moved value; the other way round values_ would receive
    // a moved-from one.
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::OpenFile(const PreferenceStoreOptions& options) {
    std::error_code ignored;
    std::filesystem::create_directories(filePath_.parent_path(), ignored);
    // Opening writes the file's header at once, so an empty file is one cut short: every value in it
    // is gone, and the code reading them must not take that for a first start in silence.
    std::error_code sizeError;
    // A missing file makes file_size report an error, so a first start does not count as empty.
    if (std::filesystem::file_size(filePath_, sizeError) == 0 && !sizeError) {
        log_.Error(fmt::format("Preferences: {} is empty (0 bytes); every stored value is lost",
                               filePath_.string()));
    }

    try {
        Open(options.busyTimeout);
        return;
    } catch (const std::exception& error) {
        file_.reset();
        // Loading may have filled part of the map before it threw; some of the stored values must
        // not pass for all of them.
        values_.clear();
        const auto* sqliteError = dynamic_cast<const SqliteError*>(&error);
        // Only corruption goes on to the second attempt; after other failures the file stays where
        // it is, as its contents may be intact.
        if (sqliteError == nullptr || !sqliteError->IsCorruption()) {
            log_.Error(fmt::format("Preferences: cannot open {}: {}; keeping preferences in memory only",
                                   filePath_.string(), error.what()));
            return;
        }
        log_.Error(fmt::format("Preferences: {} is damaged: {}", filePath_.string(), error.what()));
    }

    const std::optional<std::filesystem::path> aside = SetAsideDamagedDatabase(filePath_);
    if (!aside) {
        log_.Error(fmt::format("Preferences: cannot move {} aside; keeping preferences in memory only",
                               filePath_.string()));
        return;
    }
    try {
        Open(options.busyTimeout);
        log_.Warning(
            fmt::format("Preferences: kept the damaged file as {} and started a new one", aside->string()));
    } catch (const std::exception& error) {
        file_.reset();
        values_.clear();
        log_.Error(fmt::format("Preferences: cannot create {}: {}; keeping preferences in memory only",
                               filePath_.string(), error.what()));
    }
}

void PreferenceStore::Open(std::chrono::milliseconds busyTimeout) {
    // Fills values_ before file_ is set, so dropping a read-only file below keeps what was loaded.
    file_.emplace(PreferenceFile::Open(filePath_, busyTimeout, values_, log_));
    if (file_->IsReadOnly()) {
        // The stored values are still worth having; only saving is impossible.
        file_.reset();
        log_.Error(
            fmt::format("Preferences: {} is read-only; changes are kept in memory only", filePath_.string()));
    }
}

} // namespace Engine
