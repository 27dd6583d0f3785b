#pragma once

#include "Engine/Storage/JsonReader.h"

#include <fmt/format.h>
#include <type_traits>

namespace Engine {

// Visits a numeric field like `v(name, field)`; when `v` reads JSON, a value outside [min, max] is a
// content error at the field's path. For sizes that content must not push into an overflow or a
// multi-gigabyte allocation.
template <class V, class T>
void BoundedField(V& v, const char* name, T& field, T min, T max) {
    v(name, field);
    if constexpr (std::is_same_v<V, JsonReader>) {
        if (field < min || field > max) {
            auto scope = v.EnterKey(name);
            v.Fail(fmt::format("{} is outside {}-{}", field, min, max));
        }
    }
}

} // namespace Engine
