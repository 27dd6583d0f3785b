#include "Engine/Storage/JsonReader.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine {

void JsonReader::FailType(const nlohmann::ordered_json& json, std::string_view expected) const {
    Fail(fmt::format("expected {}, found {}", expected, json.type_name()));
}

JsonReader::ObjectScope::ObjectScope(JsonReader& reader, const nlohmann::ordered_json& json)
    : reader_(reader), frame_{nullptr, {}}, outer_(reader.frame_) {
    if (!json.is_object()) {
        reader.FailType(json, "object");
    }
    frame_.object = json.get_ptr<const nlohmann::ordered_json::object_t*>();
    if (reader.missingField_ == MissingField::Error) {
        frame_.seen.assign(frame_.object->size(), false);
    }
    reader.frame_ = &frame_;
}

void JsonReader::ObjectScope::Finish() {
    const auto unseen = std::find(frame_.seen.begin(), frame_.seen.end(), false);
    if (unseen == frame_.seen.end()) {
        return;
    }
    const auto& entry = *std::next(frame_.object->begin(), unseen - frame_.seen.begin());
    auto scope = reader_.EnterKey(entry.first);
    reader_.Fail("unknown field");
}

const nlohmann::ordered_json* JsonReader::FindField(std::string_view name) {
    if (frame_ == nullptr) {
        Fail("a field was read outside an object");
    }
    const auto& object = *frame_->object;
    const auto found =
        std::find_if(object.begin(), object.end(), [name](const auto& entry) { return entry.first == name; });
    if (found == object.end()) {
        if (missingField_ == MissingField::Error) {
            Fail("missing field");
        }
        return nullptr;
    }
    if (!frame_->seen.empty()) {
        frame_->seen[static_cast<std::size_t>(found - object.begin())] = true;
    }
    return &found->second;
}

} // namespace Engine
