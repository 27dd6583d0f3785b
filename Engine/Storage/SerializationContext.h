#pragma once

namespace Engine {

// What a reader needs beyond the JSON itself, such as the objects a template's references point into.
// Modules that add codecs subclass it and reach it through JsonReader::contextAs.
class ReadContext {
public:
    virtual ~ReadContext() = default;
};

// The writing counterpart: what a codec needs to turn a value into JSON (an object's index, say).
class WriteContext {
public:
    virtual ~WriteContext() = default;
};

} // namespace Engine
