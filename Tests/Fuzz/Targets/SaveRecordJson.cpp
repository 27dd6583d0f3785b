// The save record as stored text, read at start beside a good copy of it, then written back and read
// again: a damaged record is restored from the copy with its groups, a readable one survives a save.
#include "Engine/Core/Random.h"
#include "Engine/Storage/PreferenceStore.h"
#include "HyperCasual/Save/SaveDataStore.h"
#include "Tests/Fuzz/FuzzInput.h"

#include <memory>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace FuzzTargets {

namespace {
using Velkor::HyperCasual::SaveData;
using Velkor::HyperCasual::SaveDataStore;

// The input is stored as the current record beside a known good previous one, and a store loads
// the pair. What it holds must then be usable, need no correction and survive a save. A second
// store over the same in-memory preferences proves that last step by reading the record back.
constexpr float kDefaultDpi = 250.0f;

SaveData GoodRecord() {
    SaveData record(kDefaultDpi, false);
    record.testGroupAssigned = true;
    record.testGroupValues = {"ControlScheme_AnywhereV2", "", "HorizontalMove_On"};
    record.totalPlayTime = 12.5;
    return record;
}
} // namespace

int SaveRecordJson(const std::uint8_t* data, std::size_t size) {
    Engine::Log log(
        std::make_shared<spdlog::logger>("fuzz", std::make_shared<spdlog::sinks::null_sink_mt>()));
    // The listener has to be attached before the load, as it counts the exceptions logged while
    // the record is read.
    std::size_t damageSeen = 0;
    log.AddListener([&damageSeen](const std::string&, const std::string&, Engine::LogType type) {
        damageSeen += type == Engine::LogType::Exception ? 1 : 0;
    });
    Engine::Random random(1);
    Engine::PreferenceStore preferences = Engine::PreferenceStore::InMemory();
    const SaveData good = GoodRecord();
    preferences.SetString(SaveDataStore::previousSaveDataKey, Engine::ToJson(good));
    preferences.SetString(SaveDataStore::playerPrefsSaveDataKey, std::string(AsText(data, size)));

    SaveDataStore store(preferences, log, random, kDefaultDpi);
    if (!store.Load()) {
        throw std::logic_error("a good copy beside the record, yet a first open");
    }
    // Equality with the good copy is required only after a logged exception; an input that reads
    // well may rightly hold other values.
    if (damageSeen > 0 && !(store.saveData() == good)) {
        throw std::logic_error("a record found damaged was not restored from its good copy");
    }
    if (store.saveData().testGroupAssigned && store.saveData().testGroupValues.empty()) {
        throw std::logic_error("a record read as assigned to groups, with none");
    }
    // Verify works on a copy, so its corrections cannot alter the record that is saved and
    // compared below.
    SaveData check = store.saveData();
    if (!check.Verify(kDefaultDpi).empty()) {
        throw std::logic_error("a loaded record still holds values Verify corrects");
    }
    if (!store.Save()) {
        throw std::logic_error("a loaded record could not be saved");
    }
    // The comparison is with the first store's record after its save, not with the input text,
    // which may have been replaced by the good copy.
    SaveDataStore reread(preferences, log, random, kDefaultDpi);
    if (!reread.Load() || !(reread.saveData() == store.saveData())) {
        throw std::logic_error("a saved record did not read back as itself");
    }
    return 0;
}

} // namespace FuzzTargets
