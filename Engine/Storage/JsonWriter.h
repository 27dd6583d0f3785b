#pragma once

#include "Engine/Storage/ContentError.h"
#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/JsonPath.h"
#include "Engine/Storage/SerializationContext.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

// Turns values into ordered JSON through their FieldCodec. As a record's field visitor it adds each
// field to the object being built, so the keys come out in the order Fields names them.
class JsonWriter {
public:
    explicit JsonWriter(WriteContext* context = nullptr) : context_(context) {}

    WriteContext* context() const { return context_; }
    template <class T>
    T* contextAs() const {
        return dynamic_cast<T*>(context_);
    }

    template <class T>
    nlohmann::ordered_json Write(const T& value) {
        return FieldCodec<T>::Write(*this, value);
    }

    // An object holding the fields that `visitFields(*this)` names, in the order it names them.
    template <class F>
    nlohmann::ordered_json WriteObject(F&& visitFields) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        ObjectScope scope(*this, object);
        std::forward<F>(visitFields)(*this);
        return object;
    }

    template <Record R>
    nlohmann::ordered_json WriteRecord(const R& record) {
        // Fields is one non-const member template for reading and writing alike; writing only reads
        // the members it is handed.
        return WriteObject([&record](JsonWriter& writer) { const_cast<R&>(record).Fields(writer); });
    }

    // The call a record's Fields makes for each field.
    template <class T>
    void operator()(std::string_view name, const T& field) {
        auto scope = path_.EnterKey(name);
        AddField(name, Write(field));
    }

    JsonPath::Scope EnterKey(std::string_view key) { return path_.EnterKey(key); }
    JsonPath::Scope EnterIndex(std::size_t index) { return path_.EnterIndex(index); }
    const std::string& path() const { return path_.text(); }
    [[noreturn]] void Fail(std::string message) const { throw ContentError(path(), std::move(message)); }

private:
    class ObjectScope {
    public:
        ObjectScope(JsonWriter& writer, nlohmann::ordered_json& object)
            : writer_(writer), outer_(std::exchange(writer.object_, &object)) {}
        ObjectScope(const ObjectScope&) = delete;
        ObjectScope& operator=(const ObjectScope&) = delete;
        ~ObjectScope() { writer_.object_ = outer_; }

    private:
        JsonWriter& writer_;
        nlohmann::ordered_json* outer_;
    };

    void AddField(std::string_view name, nlohmann::ordered_json value);

    WriteContext* context_;
    nlohmann::ordered_json* object_ = nullptr;
    JsonPath path_;
};

} // namespace Engine
