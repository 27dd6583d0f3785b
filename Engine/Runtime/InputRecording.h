#pragma once

#include "Engine/Platform/PixelSize.h"
#include "Engine/Platform/PlatformEvent.h"
#include "Engine/Platform/RefreshRate.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One frame of a recorded run: the platform events polled for it, the frame time the host began it
// with and the host's clock just after.
struct RecordedFrame {
    std::vector<PlatformEvent> events;
    double deltaTime = 0.0;
    double realtime = 0.0;
};

// What a replay needs to run a game again frame by frame: the seed, the host as the run began (window,
// drawable, display), the app's own options (a JSON object's text the engine only carries) and every
// frame. A replay takes each frame's time from here, never from its own clock.
//
// The file is JSON lines. The first line is the header:
//   {"input_recording":1,"seed":7,"fixed_dt":0.016666666666666666,"window":[1080,2400],
//    "drawable":[1080,2400],"full_screen":false,"refresh_rate":[60,1],"app":{...}}
// ("fixed_dt" is null for a window's run on real frame times), then one line a frame, numbered from 1:
//   {"frame":1,"dt":0.0166,"realtime":0.0,"events":[...]}
// ("events" left out when there are none). An event is one of
//   {"pointer":"down"|"move"|"up","id":-1,"x":120.5,"y":300.0}   window coordinates, y down
//   {"key":"Escape"|"F11"|"R"|"Other","pressed":true,"repeat":false}
//   {"quit":true}
//   {"window":[540,1200],"full_screen":false}
struct InputRecording {
    std::uint32_t seed = 0;
    std::optional<double> fixedDeltaTime;
    PixelSize windowSize;
    PixelSize drawableSize;
    bool fullScreen = false;
    RefreshRate refreshRate;
    std::string app = "{}";
    std::vector<RecordedFrame> frames;
};

// A recording read back is refused past this size: about a day of frames at 60 a second.
inline constexpr std::size_t kInputRecordingLimit = std::size_t{256} << 20;

// The header line and one frame's line (numbered from 1), each without its line break.
std::string InputRecordingHeaderLine(const InputRecording& recording);
std::string RecordedFrameLine(std::int64_t frame, const RecordedFrame& recorded);

// Reads a recording; throws std::runtime_error naming the file and the line of the first problem.
InputRecording ReadInputRecording(const std::filesystem::path& file);
// The same on text already read; `name` is what the errors call it.
InputRecording ParseInputRecording(std::string_view text, const std::string& name);

} // namespace Engine
