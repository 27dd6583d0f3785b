#include "Engine/Storage/JsonPath.h"

namespace Engine {

JsonPath::Scope JsonPath::EnterKey(std::string_view key) {
    starts_.push_back(text_.size());
    text_ += '/';
    for (const char c : key) {
        if (c == '~') {
            text_ += "~0";
        } else if (c == '/') {
            text_ += "~1";
        } else {
            text_ += c;
        }
    }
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
