/*
 * Adds one finished JSON value to the object being built, refusing fields outside an object and
 * repeated names.
 */
#include "Engine/Storage/JsonWriter.h"

namespace Engine {

void JsonWriter::AddField(std::string_view name, nlohmann::ordered_json value) {
    if (object_ == nullptr) {
        Fail("a field was written outside an object");
    }
    if (!object_->emplace(std::string(name), std::move(value)).second) {
        Fail("the record names this field twice");
    }
}

} // namespace Engine
