#include "HyperCasual/Save/SaveDataStore.h"

#include "Engine/Storage/PreferenceStore.h"

#include <fmt/format.h>

namespace Velkor::HyperCasual {

SaveDataStore::SaveDataStore(Engine::PreferenceStore& preferences, Engine::Log& log, Engine::Random& random,
                             float defaultUrpDpi)
    : preferences_(preferences), log_(log), random_(random), defaultUrpDpi_(defaultUrpDpi),
      saveData_(defaultUrpDpi, false) {}

bool SaveDataStore::Load() {
    const std::string text = preferences_.GetString(playerPrefsSaveDataKey, "");
    log_.Info("SaveData: " + text);
    if (std::optional<SaveData> loaded = Parse(text)) {
        loaded->Verify(defaultUrpDpi_);
        saveData_ = std::move(*loaded);
        return true;
    }
    saveData_ = SaveData(defaultUrpDpi_, false);
    return false;
}

std::optional<SaveData> SaveDataStore::Parse(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        const nlohmann::ordered_json json = Engine::ParseJson(text);
        if (json.is_null()) {
            return std::nullopt;
        }
        SaveData record;
        const Engine::ReadResult result = Engine::FromJsonValue(json, record);
        if (!result) {
            throw Engine::ContentError(result.path, result.error);
        }
        return record;
    } catch (const std::exception& error) {
        // The bad text goes into the log whole: the next save overwrites it.
        log_.Exception(
            fmt::format("SaveData is not a readable record ({}); starting as a first open. Stored text: {}",
                        error.what(), text));
        return std::nullopt;
    }
}

bool SaveDataStore::Save() {
    if (onceSaveDataReseted_) {
        log_.Error("SaveData has been reseted. REBOOT APPLICATION. Save() is ignored.");
        return false;
    }
    try {
        preferences_.SetString(playerPrefsSaveDataKey, Engine::ToJson(saveData_));
        if (preferences_.Save()) {
            return true;
        }
        log_.Error(
            "SaveData could not be written to storage; it is kept in memory and written by the next Save()");
    } catch (const std::exception& error) {
        log_.Exception(error.what());
    }
    return false;
}

void SaveDataStore::ResetSaveData() {
    if (!lastSetAbTestEntries_) {
        log_.Error("No AB TestEntries Set. ResetSaveData() is ignored.");
        return;
    }
    onceSaveDataReseted_ = false;
    // Assigned in place, so views from GetAbTestValueList stay valid and see the new groups.
    saveData_ = SaveData(defaultUrpDpi_, false);
    InitializeAbTests(*lastSetAbTestEntries_);
    log_.Warning("SaveData has been reseted. REBOOT APPLICATION.");
    onceSaveDataReseted_ = true;
}

void SaveDataStore::DeleteSaveData() {
    preferences_.DeleteKey(playerPrefsSaveDataKey);
    // The store writes only when flushed; without this a restart would still find the record.
    if (!preferences_.Save()) {
        log_.Error("Deleting SaveData could not be written to storage");
    }
}

} // namespace Velkor::HyperCasual
