/*
 * Stores the entered keys end to end in one string, with a segment for each step inwards, and
 * builds the pointer from both on request. Scopes must close in the reverse order of opening,
 * because Pop removes the last segment.
 */
#include "Engine/Storage/JsonPath.h"

namespace Engine {

void JsonPath::AppendKey(std::string& text, std::string_view key) {
    text += '/';
    for (std::size_t at = 0; at < key.size();) {
        const std::size_t special = key.find_first_of("~/", at);
        // With no special character left, the count is large enough for substr to take the whole
        // rest. "a/b~" ends up as "/a~1b~0".
        text.append(key.substr(at, special - at));
        if (special == std::string_view::npos) {
            break;
        }
        text += key[special] == '~' ? "~0" : "~1";
        at = special + 1;
    }
}

JsonPath::Scope JsonPath::EnterKey(std::string_view key) {
    segments_.push_back({keys_.size(), 0, true});
    keys_.append(key);
    return Scope(*this);
}

JsonPath::Scope JsonPath::EnterIndex(std::size_t index) {
    // An index records the end of the keys too, so the key before it ends there and Pop cuts
    // nothing off.
    segments_.push_back({keys_.size(), index, false});
    return Scope(*this);
}

const std::string& JsonPath::text() const {
    text_.clear();
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const Segment& segment = segments_[i];
        if (!segment.isKey) {
            text_ += '/';
            text_ += std::to_string(segment.index);
            continue;
        }
        // Keys "objectsSpeed" with starts 0, 7 (index 3) and 7 give "/objects/3/Speed".
        const std::size_t end = i + 1 < segments_.size() ? segments_[i + 1].keyStart : keys_.size();
        AppendKey(text_, std::string_view(keys_).substr(segment.keyStart, end - segment.keyStart));
    }
    return text_;
}

void JsonPath::Pop() {
    keys_.resize(segments_.back().keyStart);
    segments_.pop_back();
}

} // namespace Engine
