/*
 * Converts between JSON text and documents. The parser's exceptions become ContentError, so
 * callers have one error type to handle, and a parsed document is returned only once its nesting
 * has been checked.
 */
#include "Engine/Storage/Json.h"

#include "Engine/Storage/JsonNesting.h"

namespace Engine {

ReadResult ReadResult::Failure(const ContentError& error) {
    return {false, error.path(), error.what()};
}

std::string DumpJson(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json ParseJson(std::string_view text) {
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::parse_error& error) {
        throw ContentError("", std::string("invalid JSON: ") + error.what());
    } catch (const nlohmann::ordered_json::out_of_range& error) {
        // A number past a double ("1e999"): the parser's other way of refusing a text.
        throw ContentError("", std::string("invalid JSON: ") + error.what());
    }
    CheckJsonNesting(document);
    return document;
}

} // namespace Engine
