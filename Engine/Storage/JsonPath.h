#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The JSON pointer (RFC 6901) of the value being read or written, kept up to date as the serialiser
// walks in and out of objects and arrays so an error can say where it happened.
class JsonPath {
public:
    // Leaves the segment it entered when it goes out of scope, also when an error unwinds.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(JsonPath& path) : path_(path) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { path_.Pop(); }

    private:
        JsonPath& path_;
    };

    Scope EnterKey(std::string_view key);
    Scope EnterIndex(std::size_t index);

    const std::string& text() const { return text_; }

    // Appends "/" and the key, escaped as a pointer segment ("~" as "~0", "/" as "~1").
    static void AppendKey(std::string& text, std::string_view key);

private:
    void Pop();

    std::string text_;
    std::vector<std::size_t> starts_;
};

} // namespace Engine
