#include "Engine/Storage/JsonPath.h"

namespace Engine {

void JsonPath::AppendKey(std::string& text, std::string_view key) {
    text += '/';
    for (const char c : key) {
        if (c == '~') {
            text += "~0";
        } else if (c == '/') {
            text += "~1";
        } else {
            text += c;
        }
    }
}

JsonPath::Scope JsonPath::EnterKey(std::string_view key) {
    starts_.push_back(text_.size());
    AppendKey(text_, key);
    return Scope(*this);
}

JsonPath::Scope JsonPath::EnterIndex(std::size_t index) {
    starts_.push_back(text_.size());
    text_ += '/';
    text_ += std::to_string(index);
    return Scope(*this);
}

void JsonPath::Pop() {
    text_.resize(starts_.back());
    starts_.pop_back();
}

} // namespace Engine
