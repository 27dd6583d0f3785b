#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The JSON pointer (RFC 6901) of the value being read or written, kept up to date as the serialiser
// walks in and out of objects and arrays so an error can say where it happened. Entering and leaving
// only note the segment: the pointer's text is spelt out when someone asks for it, which for most
// reads is never.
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

    // Valid until the path changes or is asked again.
    const std::string& text() const;

    // Appends "/" and the key, escaped as a pointer segment ("~" as "~0", "/" as "~1").
    static void AppendKey(std::string& text, std::string_view key);

private:
    struct Segment {
        std::size_t keyStart; // in keys_; a key runs to the next key's start (or the end)
        std::size_t index;
        bool isKey;
    };

    void Pop();

    std::string keys_; // the entered keys one after another, as given
    std::vector<Segment> segments_;
    mutable std::string text_;
};

} // namespace Engine
