#include "Sdk/Ads/LocalAdSettings.h"

#include "Engine/Assets/FieldDefaults.h"
#include "Engine/Storage/BoundedFile.h"
#include "Engine/Storage/Json.h"

#include <stdexcept>

namespace Sdk {

LocalAdSettings ParseLocalAdSettings(const std::string& text) {
    LocalAdSettings settings;
    try {
        nlohmann::ordered_json json = Engine::ParseJson(text);
        // Complete the omitted keys with the defaults, then read strictly: a misspelt key is an error
        // rather than a setting silently left at its default.
        Engine::JsonWriter writer;
        LocalAdSettings defaults;
        Engine::FieldDefaults::Complete(json, defaults, writer);
        Engine::JsonReader reader(Engine::MissingField::Error);
        reader.Read(json, settings);
    } catch (const Engine::ContentError& error) {
        throw std::runtime_error(std::string("ad settings: ") + error.what());
    }
    return settings;
}

LocalAdSettings LoadLocalAdSettings(const std::filesystem::path& file) {
    std::string text;
    try {
        text = Engine::ReadBoundedFile(file);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(std::string("ad settings: ") + error.what());
    }
    try {
        return ParseLocalAdSettings(text);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

} // namespace Sdk
