/*
 * Converts a recorded run between structs and JSON lines. The writers build one JSON object for
 * the header or a frame and dump it as a single line; the parser cuts the text into lines, takes
 * the first as the header and checks each later non-blank one as the next frame. Every line gets
 * its own LineReader, whose getters check a value before converting it and throw with the name and
 * line number in front. Writers and readers share the phase and key tables, so the spellings
 * cannot drift apart.
 */
#include "Engine/Runtime/InputRecording.h"

#include "Engine/Storage/BoundedFile.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Engine {

namespace {
using Json = nlohmann::ordered_json;

constexpr int kFormatVersion = 1;
// Longer than any frame a host hands out (a window stalled by its desktop), still a frame time.
constexpr double kMaxRecordedFrameTime = 3600.0;

constexpr std::array<std::pair<PointerPhase, const char*>, 3> kPhases{
    {{PointerPhase::Down, "down"}, {PointerPhase::Move, "move"}, {PointerPhase::Up, "up"}}};
// `Other` has to stay first: NameOf falls back to the first entry, so a key without a name of its
// own is written as "Other".
constexpr std::array<std::pair<Key, const char*>, 4> kKeys{
    {{Key::Other, "Other"}, {Key::Escape, "Escape"}, {Key::F11, "F11"}, {Key::R, "R"}}};

template <class Value, std::size_t N>
const char* NameOf(const std::array<std::pair<Value, const char*>, N>& names, Value value) {
    for (const auto& [known, name] : names) {
        if (known == value) {
            return name;
        }
    }
    return names.front().second;
}

template <class Value, std::size_t N>
std::optional<Value> ValueNamed(const std::array<std::pair<Value, const char*>, N>& names,
                                const std::string& name) {
    for (const auto& [value, known] : names) {
        if (name == known) {
            return value;
        }
    }
    return std::nullopt;
}

Json SizeJson(PixelSize size) {
    return Json::array({size.width, size.height});
}

Json EventJson(const PlatformEvent& event) {
    if (const auto* pointer = std::get_if<WindowPointerEvent>(&event)) {
        return {{"pointer", NameOf(kPhases, pointer->phase)},
                {"id", pointer->pointerId},
                {"x", pointer->windowPosition.x},
                {"y", pointer->windowPosition.y}};
    }
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        return {{"key", NameOf(kKeys, key->key)}, {"pressed", key->pressed}, {"repeat", key->repeat}};
    }
    if (const auto* changed = std::get_if<WindowChangedEvent>(&event)) {
        return {{"window", SizeJson(changed->windowSize)}, {"full_screen", changed->fullScreen}};
    }
    // Anything not matched above is written as a quit, so a new kind of event needs its own branch
    // before this line. The list's one element is a pair starting with a string, which makes
    // nlohmann build an object and not an array.
    return {{"quit", true}};
}

// Reading one line: every problem is thrown with the file and line in front.
class LineReader {
public:
    LineReader(const std::string& name, std::int64_t line) : name_(name), line_(line) {}

    // Never returning is what lets callers use a value right after the branch that refuses it, and
    // lets Event end without a return statement.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw std::runtime_error(fmt::format("{}:{}: {}", name_, line_, problem));
    }

    const Json& Field(const Json& object, const char* key) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            Fail(fmt::format("\"{}\" is missing", key));
        }
        return *found;
    }
    double Number(const Json& object, const char* key, double minimum, double maximum) const {
        const Json& value = Field(object, key);
        // The type test has to come first: get<double>() on text or null would throw the library's
        // own error, without file and line. Both bounds are allowed values, and whole numbers pass
        // too.
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < minimum ||
            value.get<double>() > maximum) {
            Fail(fmt::format("\"{}\" must be a number from {} to {}, not {}", key, minimum, maximum,
                             value.dump()));
        }
        return value.get<double>();
    }
    std::int64_t Whole(const Json& object, const char* key, std::int64_t minimum,
                       std::int64_t maximum) const {
        const Json& value = Field(object, key);
        // A number written as 7.0 is held as floating point and refused here, though its value is
        // whole.
        if (!value.is_number_integer() || value.get<std::int64_t>() < minimum ||
            value.get<std::int64_t>() > maximum) {
            Fail(fmt::format("\"{}\" must be a whole number from {} to {}, not {}", key, minimum, maximum,
                             value.dump()));
        }
        return value.get<std::int64_t>();
    }
    bool Flag(const Json& object, const char* key) const {
        const Json& value = Field(object, key);
        if (!value.is_boolean()) {
            Fail(fmt::format("\"{}\" must be true or false, not {}", key, value.dump()));
        }
        return value.get<bool>();
    }
    std::string Text(const Json& object, const char* key) const {
        const Json& value = Field(object, key);
        if (!value.is_string()) {
            Fail(fmt::format("\"{}\" must be text, not {}", key, value.dump()));
        }
        return value.get<std::string>();
    }
    PixelSize Size(const Json& object, const char* key) const {
        const Json& value = Field(object, key);
        constexpr std::int64_t maxSide = 1 << 16;
        // The array and its length are tested before value[0] and value[1], since indexing a const
        // array past its end is undefined.
        if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
            !value[1].is_number_integer() || value[0].get<std::int64_t>() < 0 ||
            value[0].get<std::int64_t>() > maxSide || value[1].get<std::int64_t>() < 0 ||
            value[1].get<std::int64_t>() > maxSide) {
            Fail(fmt::format("\"{}\" must be [width, height] in pixels, not {}", key, value.dump()));
        }
        return {value[0].get<std::int32_t>(), value[1].get<std::int32_t>()};
    }

    PlatformEvent Event(const Json& event) const {
        if (!event.is_object()) {
            Fail("an event must be an object, not " + event.dump());
        }
        // The first known member decides the kind, in the order pointer, key, window, quit;
        // members an event does not use are ignored.
        if (event.contains("pointer")) {
            const auto phase = ValueNamed(kPhases, Text(event, "pointer"));
            if (!phase) {
                Fail("\"pointer\" must be \"down\", \"move\" or \"up\", not " + event["pointer"].dump());
            }
            // Below 2^24 (16,777,216), so the cast to float still tells whole coordinates apart.
            constexpr double maxCoordinate = 1e6;
            return WindowPointerEvent{
                *phase, static_cast<std::int32_t>(Whole(event, "id", -1000, 1000)),
                glm::vec2(static_cast<float>(Number(event, "x", -maxCoordinate, maxCoordinate)),
                          static_cast<float>(Number(event, "y", -maxCoordinate, maxCoordinate)))};
        }
        if (event.contains("key")) {
            const auto key = ValueNamed(kKeys, Text(event, "key"));
            if (!key) {
                Fail("\"key\" must be \"Escape\", \"F11\", \"R\" or \"Other\", not " + event["key"].dump());
            }
            return KeyEvent{*key, Flag(event, "pressed"), Flag(event, "repeat")};
        }
        if (event.contains("window")) {
            return WindowChangedEvent{Size(event, "window"), Flag(event, "full_screen")};
        }
        if (event.contains("quit")) {
            return QuitEvent{};
        }
        Fail("an event must be a pointer, key, window or quit event, not " + event.dump());
    }

private:
    // Held by reference, so the string passed in must outlive the reader; ParseInputRecording's
    // `name` does.
    const std::string& name_;
    std::int64_t line_;
};

Json ParseLine(const LineReader& reader, std::string_view text) {
    Json line;
    try {
        line = Json::parse(text);
    } catch (const Json::parse_error& error) {
        reader.Fail(std::string("not JSON: ") + error.what());
    }
    if (!line.is_object()) {
        reader.Fail("a line must be a JSON object");
    }
    return line;
}

void ReadHeader(const LineReader& reader, const Json& header, InputRecording& recording) {
    if (!header.contains("input_recording")) {
        reader.Fail("not an input recording: the first line has no \"input_recording\"");
    }
    // The wide range lets a plausible other version through to the message below: 2 is reported as
    // an unknown version, while "2" in quotes fails as not a whole number.
    if (reader.Whole(header, "input_recording", 0, 1'000'000) != kFormatVersion) {
        reader.Fail(fmt::format("input recording version {} is not known (this build reads {})",
                                header["input_recording"].dump(), kFormatVersion));
    }
    recording.seed = static_cast<std::uint32_t>(reader.Whole(header, "seed", 0, 0xffffffffLL));
    // The member must be there even when it is null; null leaves the optional empty, and a number
    // must be at least 1e-6.
    if (const Json& fixed = reader.Field(header, "fixed_dt"); !fixed.is_null()) {
        recording.fixedDeltaTime = reader.Number(header, "fixed_dt", 1e-6, kMaxRecordedFrameTime);
    }
    recording.windowSize = reader.Size(header, "window");
    recording.drawableSize = reader.Size(header, "drawable");
    recording.fullScreen = reader.Flag(header, "full_screen");
    const Json& rate = reader.Field(header, "refresh_rate");
    // The parser stores whole numbers without a minus sign as unsigned, so [60, 1] passes while
    // -60 and 59.94 are refused before the 32-bit limit is tested.
    if (!rate.is_array() || rate.size() != 2 || !rate[0].is_number_unsigned() ||
        !rate[1].is_number_unsigned() || rate[0].get<std::uint64_t>() > 0xffffffffULL ||
        rate[1].get<std::uint64_t>() > 0xffffffffULL) {
        reader.Fail("\"refresh_rate\" must be [numerator, denominator], not " + rate.dump());
    }
    recording.refreshRate = {rate[0].get<std::uint32_t>(), rate[1].get<std::uint32_t>()};
    const Json& app = reader.Field(header, "app");
    if (!app.is_object()) {
        reader.Fail("\"app\" must be an object, not " + app.dump());
    }
    // Kept as compact text: spacing is lost, but ordered_json keeps the members in their order.
    // InputRecordingHeaderLine parses it again.
    recording.app = app.dump();
}

RecordedFrame ReadFrame(const LineReader& reader, const Json& line, std::int64_t expected) {
    // Frame numbers must run without a gap: with two frames read, `expected` is 3, so a lost,
    // repeated or swapped line is caught where it happens.
    if (reader.Whole(line, "frame", 1, std::int64_t{1} << 40) != expected) {
        reader.Fail(fmt::format("frame {} expected here, not {}", expected, line["frame"].dump()));
    }
    RecordedFrame frame;
    frame.deltaTime = reader.Number(line, "dt", 0.0, kMaxRecordedFrameTime);
    frame.realtime = reader.Number(line, "realtime", 0.0, 1e12);
    if (const auto events = line.find("events"); events != line.end()) {
        if (!events->is_array()) {
            reader.Fail("\"events\" must be a list, not " + events->dump());
        }
        for (const Json& event : *events) {
            frame.events.push_back(reader.Event(event));
        }
    }
    return frame;
}
} // namespace

std::string InputRecordingHeaderLine(const InputRecording& recording) {
    Json header{{"input_recording", kFormatVersion}, {"seed", recording.seed}};
    header["fixed_dt"] = recording.fixedDeltaTime ? Json(*recording.fixedDeltaTime) : Json(nullptr);
    header["window"] = SizeJson(recording.windowSize);
    header["drawable"] = SizeJson(recording.drawableSize);
    header["full_screen"] = recording.fullScreen;
    header["refresh_rate"] =
        Json::array({recording.refreshRate.numerator, recording.refreshRate.denominator});
    // Parsing nests the options as an object; assigned directly they would become one quoted
    // string. Text that is not JSON throws here.
    header["app"] = Json::parse(recording.app);
    // Without an indent argument dump() adds no line breaks and escapes those inside strings, so a
    // record stays on one line.
    return header.dump();
}

std::string RecordedFrameLine(std::int64_t frame, const RecordedFrame& recorded) {
    Json line{{"frame", frame}, {"dt", recorded.deltaTime}, {"realtime", recorded.realtime}};
    if (!recorded.events.empty()) {
        // `events` refers to a member inside `line`. ordered_json stores members in a vector, so
        // adding another one to `line` during the loop could leave the reference dangling.
        Json& events = line["events"] = Json::array();
        for (const PlatformEvent& event : recorded.events) {
            events.push_back(EventJson(event));
        }
    }
    return line.dump();
}

InputRecording ReadInputRecording(const std::filesystem::path& file) {
    return ParseInputRecording(ReadBoundedFile(file, kInputRecordingLimit), file.string());
}

InputRecording ParseInputRecording(std::string_view text, const std::string& name) {
    InputRecording recording;
    std::int64_t lineNumber = 0;
    bool headerRead = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Without a further line break `end` is npos and substr takes all that is left. Text
        // ending in a break yields no extra empty line, as the loop stops once nothing remains.
        std::string_view lineText = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (!lineText.empty() && lineText.back() == '\r') {
            lineText.remove_suffix(1);
        }
        const LineReader reader(name, lineNumber);
        // Blank lines after the header are skipped but have been counted, so later errors still
        // name the right line.
        if (lineText.find_first_not_of(" \t") == std::string_view::npos) {
            if (!headerRead) {
                reader.Fail("the first line must be the recording's header");
            }
            continue;
        }
        const Json line = ParseLine(reader, lineText);
        if (!headerRead) {
            ReadHeader(reader, line, recording);
            headerRead = true;
        } else {
            recording.frames.push_back(
                ReadFrame(reader, line, static_cast<std::int64_t>(recording.frames.size()) + 1));
        }
    }
    // Only empty text gets here: any other has either yielded a header or thrown by now. No
    // LineReader was made for it, so the place is spelled out.
    if (!headerRead) {
        throw std::runtime_error(name + ":1: empty: not an input recording");
    }
    return recording;
}

} // namespace Engine
