#include "HyperCasual/Save/SaveDataStore.h"

#include "Engine/Storage/PreferenceStore.h"

#include <algorithm>
#include <fmt/format.h>

namespace Velkor::HyperCasual {

SaveDataStore::SaveDataStore(Engine::PreferenceStore& preferences, Engine::Log& log, Engine::Random& random,
                             float defaultUrpDpi)
    : preferences_(preferences), log_(log), random_(random), defaultUrpDpi_(defaultUrpDpi),
      saveData_(defaultUrpDpi, false) {}

namespace {

// At most kLogExcerptBytes of `text`, cut on a character boundary, with the full size after a cut:
// the record is logged at every start, and the game's own data in it can be megabytes.
std::string LogExcerpt(const std::string& text) {
    if (text.size() <= SaveDataStore::kLogExcerptBytes) {
        return text;
    }
    std::size_t end = SaveDataStore::kLogExcerptBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        --end; // a UTF-8 continuation byte: the character starts before it
    }
    return fmt::format("{}... ({} bytes in all)", std::string_view(text).substr(0, end), text.size());
}

// The record's keys, in order.
struct KeyNames {
    std::vector<std::string_view> names;
    template <class T>
    void operator()(std::string_view name, T&) {
        names.push_back(name);
    }
};

std::vector<std::string_view> RecordKeys() {
    SaveData record;
    KeyNames keys;
    record.Fields(keys);
    return keys.names;
}

// Whether a JSON object holds at least one of the record's keys: `{}` or an unrelated object is a
// damaged record, not an old one with defaults to fill.
bool HasAnyRecordKey(const nlohmann::ordered_json& json) {
    const std::vector<std::string_view> keys = RecordKeys();
    return std::any_of(keys.begin(), keys.end(),
                       [&json](std::string_view key) { return json.contains(key); });
}

// The first key that is none of the record's. The record is always written whole, so an older one
// may lack keys but never holds others: a key the record does not know is a damaged name (a flipped
// byte in "testGroupValues" would otherwise read as a record without groups).
std::optional<std::string> UnknownKey(const nlohmann::ordered_json& json) {
    const std::vector<std::string_view> keys = RecordKeys();
    for (const auto& item : json.items()) {
        if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
            return item.key();
        }
    }
    return std::nullopt;
}

} // namespace

bool SaveDataStore::Load() {
    std::string text;
    std::optional<SaveData> loaded = Read(playerPrefsSaveDataKey, saveDataCheckKey, &text);
    log_.Info("SaveData: " + LogExcerpt(text));
    const bool damaged = !loaded && preferences_.HasKey(playerPrefsSaveDataKey);
    if (!loaded && (damaged || preferences_.HasKey(previousSaveDataKey))) {
        loaded = Read(previousSaveDataKey, previousSaveDataCheckKey, &text);
        if (loaded) {
            log_.Warning(fmt::format("SaveData: the stored record is {}; restored its last good copy",
                                     damaged ? "damaged" : "missing"));
        } else {
            log_.Error("SaveData: no good copy of the record is left; starting as a first open");
        }
    }
    if (loaded) {
        for (const std::string& correction : loaded->Verify(defaultUrpDpi_)) {
            log_.Warning("SaveData: corrected " + correction);
        }
        saveData_ = std::move(*loaded);
        lastGoodText_ = std::move(text);
        return true;
    }
    if (!damaged && !preferences_.HasKey(previousSaveDataKey)) {
        log_.Info("SaveData: nothing stored; starting as a first open");
    }
    saveData_ = SaveData(defaultUrpDpi_, false);
    lastGoodText_.reset();
    return false;
}

std::string SaveDataStore::CheckValue(std::string_view text) {
    // FNV-1a: a few lines, and enough to tell a changed byte from an intact text (no attacker here).
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char byte : text) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
    }
    return fmt::format("{:016x}", hash);
}

std::optional<SaveData> SaveDataStore::Read(std::string_view key, std::string_view checkKey,
                                            std::string* text) {
    const Engine::PreferenceValue* value = preferences_.Find(key);
    if (value == nullptr) {
        text->clear();
        return std::nullopt;
    }
    if (const auto* number = std::get_if<std::int32_t>(value)) {
        *text = std::to_string(*number);
        log_.Exception(fmt::format("SaveData {} holds the number {}, not a record", key, *number));
        return std::nullopt;
    }
    *text = std::get<std::string>(*value);
    if (const Engine::PreferenceValue* check = preferences_.Find(checkKey)) {
        const auto* stored = std::get_if<std::string>(check);
        if (stored == nullptr || *stored != CheckValue(*text)) {
            log_.Exception(fmt::format("SaveData {} does not match its check value: a byte of it changed in "
                                       "storage. Stored text: {}",
                                       key, LogExcerpt(*text)));
            return std::nullopt;
        }
    }
    return Parse(*text);
}

std::optional<SaveData> SaveDataStore::Parse(const std::string& text) {
    try {
        const nlohmann::ordered_json json = text.empty() ? nlohmann::ordered_json() : Engine::ParseJson(text);
        if (!json.is_object()) {
            throw Engine::ContentError(
                "", fmt::format("expected a record, found {}", text.empty() ? "no text" : json.type_name()));
        }
        if (!HasAnyRecordKey(json)) {
            throw Engine::ContentError("", "none of the record's fields");
        }
        if (const std::optional<std::string> unknown = UnknownKey(json)) {
            throw Engine::ContentError("/" + *unknown, "unknown field");
        }
        SaveData record;
        const Engine::ReadResult result = Engine::FromJsonValue(json, record);
        if (!result) {
            throw Engine::ContentError(result.path, result.error);
        }
        return record;
    } catch (const std::exception& error) {
        // The bad text goes into the log whole: the next save overwrites it.
        log_.Exception(fmt::format("SaveData is not a readable record ({}). Stored text: {}", error.what(),
                                   LogExcerpt(text)));
        return std::nullopt;
    }
}

bool SaveDataStore::Save(Engine::SaveDurability durability) {
    if (onceSaveDataReseted_) {
        log_.Error("SaveData has been reseted. REBOOT APPLICATION. Save() is ignored.");
        return false;
    }
    try {
        std::string text = Engine::ToJson(saveData_);
        // Both keys go in the one transaction of the next Save: the copy is the record as it stood
        // before this one (or this one itself on a first save), known to have been stored whole.
        const std::string& previous = lastGoodText_ ? *lastGoodText_ : text;
        preferences_.SetString(previousSaveDataCheckKey, CheckValue(previous));
        preferences_.SetString(previousSaveDataKey, previous);
        preferences_.SetString(saveDataCheckKey, CheckValue(text));
        preferences_.SetString(playerPrefsSaveDataKey, text);
        if (preferences_.Save(durability)) {
            lastGoodText_ = std::move(text);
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
    lastGoodText_.reset(); // a damaged fresh record must not bring back the one the reset dropped
    InitializeAbTests(*lastSetAbTestEntries_);
    log_.Warning("SaveData has been reseted. REBOOT APPLICATION.");
    onceSaveDataReseted_ = true;
}

void SaveDataStore::DeleteSaveData() {
    preferences_.DeleteKey(playerPrefsSaveDataKey);
    preferences_.DeleteKey(previousSaveDataKey);
    preferences_.DeleteKey(saveDataCheckKey);
    preferences_.DeleteKey(previousSaveDataCheckKey);
    lastGoodText_.reset();
    // The store writes only when flushed; without this a restart would still find the record.
    if (!preferences_.Save()) {
        log_.Error("Deleting SaveData could not be written to storage");
    }
}

} // namespace Velkor::HyperCasual
