/*
 * Finds the fields of the object being read and, when missing fields are errors, also reports keys
 * that no lookup asked for. ObjectScope makes its frame the reader's current one, FindField
 * searches that frame and marks what it finds, and Finish looks for an unmarked key, so it must
 * run after the last field is read.
 */
#include "Engine/Storage/JsonReader.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>

namespace Engine {

void JsonReader::FailType(const nlohmann::ordered_json& json, std::string_view expected) const {
    Fail(fmt::format("expected {}, found {}", expected, json.type_name()));
}

void JsonReader::SeenKeys::Reset(std::size_t keys) {
    keys_ = keys;
    mask_ = 0;
    // Objects with up to maskKeys keys are tracked in the mask alone and need no list.
    if (keys > maskKeys) {
        list_.assign(keys, false);
    }
}

void JsonReader::SeenKeys::Mark(std::size_t key) {
    if (keys_ <= maskKeys) {
        mask_ |= std::uint64_t{1} << key;
    } else {
        list_[key] = true;
    }
}

// Returns the number of keys when none is unseen, which Finish relies on.
std::size_t JsonReader::SeenKeys::FirstUnseen() const {
    if (keys_ > maskKeys) {
        return static_cast<std::size_t>(std::find(list_.begin(), list_.end(), false) - list_.begin());
    }
    // Bits past the last key are cut off; a full mask is a case of its own because shifting by the
    // whole width is undefined. With 3 keys, 0 and 2 seen, 010 remains and the result is 1.
    const std::uint64_t unseen =
        ~mask_ & (keys_ == maskKeys ? ~std::uint64_t{0} : (std::uint64_t{1} << keys_) - 1);
    return unseen == 0 ? keys_ : static_cast<std::size_t>(std::countr_zero(unseen));
}

JsonReader::ObjectScope::ObjectScope(JsonReader& reader, const nlohmann::ordered_json& json)
    : reader_(reader), frame_{nullptr}, outer_(reader.frame_) {
    // Checked before the reader's frame changes, since a constructor that throws gets no
    // destructor call to undo it.
    if (!json.is_object()) {
        reader.FailType(json, "object");
    }
    frame_.object = json.get_ptr<const nlohmann::ordered_json::object_t*>();
    if (reader.missingField_ == MissingField::Error) {
        frame_.tracked = true;
        frame_.seen.Reset(frame_.object->size());
    }
    reader.frame_ = &frame_;
}

void JsonReader::ObjectScope::Finish() {
    if (!frame_.tracked) {
        return;
    }
    const std::size_t unseen = frame_.seen.FirstUnseen();
    if (unseen == frame_.object->size()) {
        return;
    }
    const auto& entry = *std::next(frame_.object->begin(), static_cast<std::ptrdiff_t>(unseen));
    // Entering the key first makes the error's path name the unknown field.
    auto scope = reader_.EnterKey(entry.first);
    reader_.Fail("unknown field");
}

const nlohmann::ordered_json* JsonReader::FindField(std::string_view name) {
    if (frame_ == nullptr) {
        return nullptr;
    }
    const auto& object = *frame_->object;
    const std::size_t count = object.size();
    // From the key after the last one found, wrapping round: one comparison when the order matches.
    for (std::size_t probe = 0; probe < count; ++probe) {
        // With 4 keys and `next` at 3 the probes visit 3, 0, 1, 2; a `next` of 4, left by finding
        // the last key, wraps to 0.
        std::size_t at = frame_->next + probe;
        at = at < count ? at : at - count;
        const auto& entry = *std::next(object.begin(), static_cast<std::ptrdiff_t>(at));
        if (entry.first == name) {
            frame_->next = at + 1;
            if (frame_->tracked) {
                frame_->seen.Mark(at);
            }
            return &entry.second;
        }
    }
    // A miss leaves `next` alone, so an absent field does not spoil the guess for the following
    // one.
    return nullptr;
}

// FindField returns null in both cases; the frame tells them apart.
void JsonReader::FailMissingField() const {
    Fail(frame_ == nullptr ? "a field was read outside an object" : "missing field");
}

} // namespace Engine
