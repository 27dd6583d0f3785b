#pragma once

#include "Engine/Storage/ContentError.h"
#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/JsonPath.h"
#include "Engine/Storage/SerializationContext.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// What a reader does with keys a record names but the JSON lacks, and with keys it does not know.
enum class MissingField {
    // Plain records such as save data from an older version: an absent key keeps the member's current
    // value and unknown keys are ignored.
    KeepDefault,
    // Content: an absent key is an error ("missing field") and so is an unknown key.
    Error,
};

// Fills values from ordered JSON through their FieldCodec, keeping the path of the value being read.
// Every mismatch throws ContentError naming that path; nothing is silently defaulted.
class JsonReader {
public:
    explicit JsonReader(MissingField missingField = MissingField::KeepDefault, ReadContext* context = nullptr)
        : missingField_(missingField), context_(context) {}

    MissingField missingField() const { return missingField_; }
    ReadContext* context() const { return context_; }
    template <class T>
    T* contextAs() const {
        return dynamic_cast<T*>(context_);
    }

    template <class T>
    void Read(const nlohmann::ordered_json& json, T& value) {
        FieldCodec<T>::Read(*this, json, value);
    }

    // Reads a JSON object through `visitFields(*this)`, which names the fields to fill.
    template <class F>
    void ReadObject(const nlohmann::ordered_json& json, F&& visitFields) {
        ObjectScope scope(*this, json);
        std::forward<F>(visitFields)(*this);
        scope.Finish();
    }

    template <Record R>
    void ReadRecord(const nlohmann::ordered_json& json, R& record) {
        ReadObject(json, [&record](JsonReader& reader) { record.Fields(reader); });
    }

    // The call a record's Fields makes for each field.
    template <class T>
    void operator()(std::string_view name, T& field) {
        // The key joins the path only where a message may name it: a template instance reads a few
        // changed fields and passes over the rest of every component's.
        const nlohmann::ordered_json* value = FindField(name);
        if (value == nullptr && frame_ != nullptr && missingField_ != MissingField::Error) {
            return;
        }
        auto scope = path_.EnterKey(name);
        if (value == nullptr) {
            FailMissingField();
        }
        Read(*value, field);
    }

    JsonPath::Scope EnterKey(std::string_view key) { return path_.EnterKey(key); }
    JsonPath::Scope EnterIndex(std::size_t index) { return path_.EnterIndex(index); }
    const std::string& path() const { return path_.text(); }

    [[noreturn]] void Fail(std::string message) const { throw ContentError(path(), std::move(message)); }
    // Fails with "expected <expected>, found <the JSON's type>".
    [[noreturn]] void FailType(const nlohmann::ordered_json& json, std::string_view expected) const;

private:
    // Which keys of an object were asked for, tracked only when unknown keys are errors: in a mask for
    // the usual small objects, in a list for larger ones.
    class SeenKeys {
    public:
        void Reset(std::size_t keys);
        void Mark(std::size_t key);
        // The first key not asked for; `keys` when every one was.
        std::size_t FirstUnseen() const;

    private:
        static constexpr std::size_t maskKeys = 64;
        std::size_t keys_ = 0;
        std::uint64_t mask_ = 0;
        std::vector<bool> list_;
    };

    struct Frame {
        const nlohmann::ordered_json::object_t* object;
        // Where the search for the next field starts: records mostly ask for fields in their order.
        std::size_t next = 0;
        bool tracked = false;
        SeenKeys seen;
    };

    class ObjectScope {
    public:
        ObjectScope(JsonReader& reader, const nlohmann::ordered_json& json);
        ObjectScope(const ObjectScope&) = delete;
        ObjectScope& operator=(const ObjectScope&) = delete;
        ~ObjectScope() { reader_.frame_ = outer_; }

        // Checks the keys nobody asked for.
        void Finish();

    private:
        JsonReader& reader_;
        Frame frame_;
        Frame* outer_;
    };

    // The field of that name in the object being read; null when it has none, or outside an object.
    const nlohmann::ordered_json* FindField(std::string_view name);
    [[noreturn]] void FailMissingField() const;

    MissingField missingField_;
    ReadContext* context_;
    Frame* frame_ = nullptr;
    JsonPath path_;
};

} // namespace Engine
