#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Storage/Json.h"
#include "Engine/Storage/PreferenceFile.h"
#include "HyperCasual/AbTests/AbTestEntry.h"
#include "HyperCasual/AbTests/AbTestValueList.h"
#include "HyperCasual/Save/SaveData.h"

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class PreferenceStore;
class Random;
} // namespace Engine

namespace Velkor::HyperCasual {

// The system service's save record and what is done with it: loaded once at start, written whole by
// Save into the preference store, reset (with new A/B groups) or deleted on request, and the A/B
// groups drawn once per install. A store that cannot write is logged and reported by the return
// values; nothing here throws. Main thread only.
class SaveDataStore {
public:
    static constexpr std::string_view playerPrefsSaveDataKey = "Velkor.HyperCasual.SystemService.SaveData";
    // The last good copy of the record, written in the same transaction as the record itself, so one
    // damaged value does not cost the player the whole install.
    static constexpr std::string_view previousSaveDataKey =
        "Velkor.HyperCasual.SystemService.SaveData.previous";

    // Beside each of the two, the check value of its text: SQLite keeps no checksum of its rows, and a
    // flipped letter inside a group's name still reads as a record. A text whose check value differs is
    // damaged; a text stored without one (by an older version) is read as it is.
    static constexpr std::string_view saveDataCheckKey = "Velkor.HyperCasual.SystemService.SaveData.check";
    static constexpr std::string_view previousSaveDataCheckKey =
        "Velkor.HyperCasual.SystemService.SaveData.previous.check";

    // The check value stored for `text`: its 64-bit FNV-1a hash in hexadecimal.
    static std::string CheckValue(std::string_view text);

    // How much of the stored text its log lines show.
    static constexpr std::size_t kLogExcerptBytes = 2000;

    // All three must outlive the store. `defaultUrpDpi` is the resolution settings' default dpi.
    SaveDataStore(Engine::PreferenceStore& preferences, Engine::Log& log, Engine::Random& random,
                  float defaultUrpDpi);

    // Reads the stored record (logging "SaveData: " and the text, cut to kLogExcerptBytes). True when
    // one was read (and repaired by Verify, each correction logged as a warning). A damaged record (not text,
    // empty, null, not a record, none of its keys or a key it does not have; logged as an exception
    // together with the text) is
    // replaced by the last good copy, logged as a warning. False for a first open, with a fresh record in
    // place: nothing stored, or no good copy left (logged as an error).
    bool Load();

    SaveData& saveData() { return saveData_; }
    const SaveData& saveData() const { return saveData_; }

    // Writes the whole record and flushes the store, synced to the disk as `durability` says. True
    // when it reached storage; false when saving is blocked after a reset (logged as an error) or the
    // store failed (logged).
    bool Save(Engine::SaveDurability durability = Engine::SaveDurability::Durable);

    // The entries given at start, kept for a reset.
    void SetLastAbTestEntries(std::vector<AbTestEntryPtr> entries) {
        lastSetAbTestEntries_ = std::move(entries);
    }
    // A fresh record with new A/B groups is stored, then saving is blocked until the next start.
    // Before SetLastAbTestEntries it only logs an error.
    void ResetSaveData();
    // Removes the stored record and its copy (durably); the one in memory stays, so the next Save
    // writes it back.
    void DeleteSaveData();
    bool saveBlocked() const { return onceSaveDataReseted_; }

    // Stores `data` (a plain record) as the game-data slot and saves. False when it could not be
    // serialised (the slot keeps its old text) or the record was not written.
    template <class T>
    bool SaveUserData(const T& data);
    bool HasUserData() const { return saveData_.userData && !saveData_.userData->empty(); }
    // The game-data slot read back, or a default T when it is empty or does not parse (logged).
    template <class T>
    T LoadUserData();

    // Draws a group for every entry in order, marks the record as assigned and saves it.
    void InitializeAbTests(std::span<const AbTestEntryPtr> entries);
    // Draws one group, uniformly, and appends prefix + "_" + group at the entry's index (padding with
    // empty strings; an index already behind the list's end lands at the end).
    void InitializeAbTest(const AbTestEntry* entry);
    // A view of the record's groups; it stays valid for the store's life and sees redrawn groups.
    AbTestValueList GetAbTestValueList() const { return AbTestValueList(&saveData_.testGroupValues); }

private:
    // The record stored under `key`, or none when it is absent or damaged (logged).
    std::optional<SaveData> Read(std::string_view key, std::string_view checkKey, std::string* text);
    std::optional<SaveData> Parse(const std::string& text);

    Engine::PreferenceStore& preferences_;
    Engine::Log& log_;
    Engine::Random& random_;
    float defaultUrpDpi_;
    SaveData saveData_;
    // The stored text last read or written whole: the copy kept beside the next record written.
    std::optional<std::string> lastGoodText_;
    std::optional<std::vector<AbTestEntryPtr>> lastSetAbTestEntries_;
    bool onceSaveDataReseted_ = false;
};

template <class T>
bool SaveDataStore::SaveUserData(const T& data) {
    std::string text;
    try {
        text = Engine::ToJson(data);
    } catch (const std::exception& error) {
        log_.Exception(error.what());
        return false;
    }
    saveData_.userData = std::move(text);
    return Save();
}

template <class T>
T SaveDataStore::LoadUserData() {
    if (HasUserData()) {
        T value{};
        const Engine::ReadResult result = Engine::FromJson(*saveData_.userData, value);
        if (result) {
            return value;
        }
        log_.Exception(result.error);
    }
    return T{};
}

} // namespace Velkor::HyperCasual
