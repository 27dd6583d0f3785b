#include "Engine/Runtime/Runtime.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Audio/AudioAssets.h"
#include "Engine/Audio/AudioOutput.h"
#include "Engine/Audio/AudioOutputOpening.h"
#include "Engine/Audio/OpenAlDrivers.h"
#include "Engine/Core/AddressSanitizer.h"
#include "Engine/Input/PlatformInput.h"
#include "Engine/Physics/PhysicsAssets.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/DeviceProfile.h"
#include "Engine/Platform/HeadlessHost.h"
#include "Engine/Platform/Reachability.h"
#include "Engine/Platform/Screen.h"
#if defined(__EMSCRIPTEN__)
#include "Engine/Platform/WebHost.h"

#include <emscripten/emscripten.h>
#else
#include "Engine/Platform/SdlHost.h"
#endif
#include "Engine/Platform/SystemLanguage.h"
#include "Engine/Render/Gl/GlRenderer.h"
#include "Engine/Render/NullRenderer.h"
#include "Engine/Render/RenderAssets.h"
#include "Engine/Render/RenderPipeline.h"
#include "Engine/Render/RenderWorld.h"
#include "Engine/Runtime/InputRecording.h"
#include "Engine/Runtime/LogSinks.h"
#include "Engine/Runtime/QuitSignals.h"
#include "Engine/Runtime/RecordingHost.h"
#include "Engine/Runtime/ReplayHost.h"
#include "Engine/Storage/PersistentSync.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Engine/UI/UiAssets.h"
#include "Engine/UI/UiSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <random>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace Engine {

namespace {
DeviceProfile DeviceFrom(const RuntimeOptions& options) {
    if (!options.device) {
        return {};
    }
    auto parsed = ParseDeviceProfile(*options.device);
    if (!parsed) {
        throw std::invalid_argument("--device expects WxH@DPI, e.g. 1080x2400@400, not \"" + *options.device +
                                    "\"");
    }
    return *parsed;
}

// `relative` under the first root that has it; `relative` under the first root when none has.
std::filesystem::path FirstExisting(const std::vector<std::filesystem::path>& roots, const char* relative) {
    for (const std::filesystem::path& root : roots) {
        std::error_code error;
        if (std::filesystem::exists(root / relative, error)) {
            return root / relative;
        }
    }
    return roots.front() / relative;
}

// Headless runs mix their sound into memory a frame at a time; others play it on a device.
bool MixesAudioInMemory(const RuntimeOptions& options) {
#if defined(__EMSCRIPTEN__)
    (void)options;
    return false; // the browser's OpenAL has no loopback: the page's audio plays
#else
    return options.headless;
#endif
}

std::unique_ptr<Host> CreateWindowHost(const HostConfig& config) {
#if defined(__EMSCRIPTEN__)
    return CreateWebHost(config);
#else
    return CreateSdlHost(config);
#endif
}

HostConfig HostConfigFrom(const RuntimeOptions& options) {
    HostConfig config;
    config.title = options.app.productName;
    config.device = DeviceFrom(options);
    config.fixedDeltaTime = options.deltaTime;
    if (options.window) {
        config.windowSize = ParsePixelSize(*options.window);
        if (!config.windowSize) {
            throw std::invalid_argument("--window expects WxH, e.g. 540x1200, not \"" + *options.window +
                                        "\"");
        }
    }
    return config;
}

// A replay runs on the recorded seed and fixed frame time, headless, and no longer than the recording.
void TakeReplayedOptions(RuntimeOptions& options) {
    const InputRecording& recording = *options.replay;
    options.headless = true;
    options.seed = recording.seed;
    options.deltaTime = recording.fixedDeltaTime.value_or(options.deltaTime);
    const auto recorded = static_cast<std::int64_t>(recording.frames.size());
    options.frames = std::min(options.frames.value_or(recorded), recorded);
}

std::unique_ptr<Host> CreateHost(const RuntimeOptions& options, std::function<void()> beforeWindow) {
    HostConfig config = HostConfigFrom(options);
    config.beforeWindow = std::move(beforeWindow);
    std::unique_ptr<Host> host;
    if (options.replay) {
        host = std::make_unique<ReplayHost>(options.replay);
    } else if (options.headless) {
        host = std::make_unique<HeadlessHost>(config);
    } else {
        host = CreateWindowHost(config);
    }
    if (!options.recordInput) {
        return host;
    }
    InputRecording header;
    header.seed = *options.seed;
    // A replay recorded again is the recording it plays.
    if (options.replay) {
        header.fixedDeltaTime = options.replay->fixedDeltaTime;
    } else if (options.headless) {
        header.fixedDeltaTime = options.deltaTime;
    }
    header.app = options.recordingAppOptions;
    return std::make_unique<RecordingHost>(std::move(host), *options.recordInput, std::move(header));
}
} // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    if (!std::isfinite(options_.deltaTime) || options_.deltaTime <= 0.0) {
        throw std::invalid_argument("the frame time must be positive");
    }
    if (options_.replay) {
        TakeReplayedOptions(options_);
    }
    // A run without a seed draws one and says which: the same seed and options repeat the run.
    const bool seedDrawn = !options_.seed;
    if (seedDrawn) {
        options_.seed = std::random_device{}();
    }
    if (options_.app.contentRoots.empty()) {
        options_.app.contentRoots = Resources::SourceTreeContentRoots();
    }
    AppDirectoryOverrides overrides;
    overrides.dataPath = options_.dataDirectory;
    overrides.streamingAssetsPath = options_.contentDirectory;
    directories_ =
        ResolveAppDirectories(overrides, ProcessEnvironment(), ExecutableDirectory(), options_.app);
    if (!CreateWritableDirectories(directories_)) {
        throw std::runtime_error("cannot create the data directory " + directories_.dataPath.string());
    }
    // A windowed run opens its sound device while the window is being made; a host that makes none
    // leaves it to be opened here.
    const bool deviceAudio = !MixesAudioInMemory(options_);
    if (deviceAudio) {
        ChooseOpenAlDrivers();
    }
    const auto openAudio = [this] {
        audioOpening_ = std::make_unique<AudioOutputOpening>(AudioOutputConfig{});
    };
    host_ = CreateHost(options_, deviceAudio ? std::function<void()>(openAudio) : nullptr);
    if (deviceAudio && !audioOpening_) {
        openAudio();
    }
    InstallLog();
    scene_->log().Info(fmt::format("random seed {}{}", *options_.seed,
                                   seedDrawn ? " (drawn; --seed repeats this run)" : ""));
    InstallServices();
}

Runtime::~Runtime() {
    // The scene's teardown may still log and use services; the host goes last.
    scene_.reset();
    host_.reset();
}

void Runtime::InstallLog() {
    LogSinks sinks =
        MakeLogSinks(directories_.dataPath / (options_.app.folder + ".log"), options_.logToConsole);
    auto logger =
        std::make_shared<spdlog::logger>(options_.app.folder, sinks.sinks.begin(), sinks.sinks.end());
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger->flush_on(spdlog::level::warn);
    scene_ = std::make_unique<Scene>(std::move(logger));
    if (sinks.warning) {
        scene_->log().Warning(*sinks.warning);
    }
    if (const auto storage = PersistentStorageWarning()) {
        scene_->log().Warning(*storage);
    }
}

void Runtime::InstallServices() {
    Scene& scene = *scene_;
    scene.random().InitState(*options_.seed);
    Application& application = scene.application();
    application.SetProductName(options_.app.productName);
    application.SetCompanyName(options_.app.companyName);
    ApplyAppDirectories(directories_, application);
    const auto language = options_.language ? ParseLanguageOverride(*options_.language) : std::nullopt;
    if (options_.language && !language) {
        throw std::invalid_argument("--lang expects a language such as en, ja or zh, not \"" +
                                    *options_.language + "\"");
    }
    application.SetSystemLanguage(language ? *language : DetectSystemLanguage(ProcessEnvironment()));
    auto reachability = std::make_unique<Reachability>();
    reachability->SetOffline(options_.offline);
    reachability->Attach(application);
    scene.AddService(std::move(reachability));

    screen_ = &scene.AddService(std::make_unique<Screen>(DeviceFrom(options_)));
    screen_->SetRefreshRate(host_->displayRefreshRate());
    screen_->SetWindowSize(host_->windowSize());

    platformInput_ = &PlatformInput::Install(scene, *host_);

    preferences_ =
        &scene.AddService(std::make_unique<PreferenceStore>(directories_.dataPath, scene.log().Sink()));

    // The main root, then the layers' content the app was built on.
    std::vector<std::filesystem::path> contentRoots{directories_.streamingAssetsPath};
    contentRoots.insert(contentRoots.end(), options_.app.contentRoots.begin() + 1,
                        options_.app.contentRoots.end());
    Resources& resources = Resources::Install(scene, contentRoots);
    resources.SetLog(&scene.log());
#if defined(__EMSCRIPTEN__)
    // The page's content is packed into its file system before the program starts and never changes
    // after, while every stat there is costly: each root is listed once instead.
    resources.ListContentRootsOnce();
#endif
    RegisterAudioAssets(resources);
    // Before any collider exists: components find the world as a service.
    scene.AddService(std::make_unique<PhysicsWorld>(scene));
    RegisterPhysicsAssets(resources);
    // Screen points of cameras are those of the pointer events: the current output resolution.
    RenderWorld::Of(scene).SetOutputSizeSource(
        [screen = screen_] { return glm::ivec2(screen->width(), screen->height()); });
    RegisterRenderAssets(resources);
    RenderWorld::Of(scene).SetContentRoots(resources.contentRoots());
    // The middle of the shipped pipeline settings until the game picks its own.
    const auto pipelineAsset = FirstExisting(contentRoots, "Render/Medium.json");
    scene.AddService(std::filesystem::exists(pipelineAsset)
                         ? std::make_unique<RenderPipeline>(LoadRenderPipelineAsset(pipelineAsset))
                         : std::make_unique<RenderPipeline>());
    // The GL renderer needs the host's context; it goes with the scene, before the host.
    renderer_ = host_->hasWindow() ? &scene.AddService<Renderer>(
                                         std::make_unique<GlRenderer>(directories_.dataPath / "ProgramCache"))
                                   : &scene.AddService<Renderer>(std::make_unique<NullRenderer>());
    RegisterUiAssets(resources);
    UiSystem& ui = UiSystem::Install(scene);
    if (options_.fontSources) {
        ui.SetFontSources(*options_.fontSources);
    }
    InstallAudio();
}

void Runtime::InstallAudio() {
    Scene& scene = *scene_;
    if (audioOpening_) {
        scene.AddService(audioOpening_->Take());
        audioOpening_.reset();
        return;
    }
    AudioOutputConfig config;
    // Headless: no device. The mix is rendered into memory and dropped, a frame's worth per frame,
    // so sounds advance with game frames exactly as they would in real time on a phone.
    config.mode = AudioOutputMode::Loopback;
    config.speakers = AudioSpeakers::Mono;
    config.sampleRate = 22050;
    AudioOutput& output = scene.AddService(std::make_unique<AudioOutput>(config));
    // Two pointers: small enough for the hook to be copied without allocating.
    scene.AddFrameHook(FramePhase::Render, [this, &output] { RenderHeadlessAudio(output); });
}

void Runtime::RenderHeadlessAudio(AudioOutput& output) {
    audioFramesOwed_ += scene_->time().unscaledDeltaTime() * output.sampleRate();
    const auto frames = static_cast<std::int32_t>(audioFramesOwed_);
    if (frames > 0) {
        audioFramesOwed_ -= frames;
        output.Render(frames, audioSamples_);
    }
}

void Runtime::HandleEvents() {
    events_.clear();
    host_->PollEvents(events_);
    platformInput_->Handle(events_);
}

void Runtime::Frame() {
    const auto started = std::chrono::steady_clock::now();
    HandleEvents();
    const double frameSeconds = host_->BeginFrame();
    scene_->time().SetRealtimeSinceStartup(host_->realtimeSinceStartup());
    scene_->Frame(frameSeconds);
    ++framesRun_;
    Present();
    // A headless run waits only when given a frame cap: otherwise it runs as fast as the machine
    // allows. Paced, its frames come as a player's would, with the machine idle in between.
    std::int32_t frameRate = scene_->application().targetFrameRate();
    if (options_.fpsCap && (frameRate <= 0 || *options_.fpsCap < frameRate)) {
        frameRate = *options_.fpsCap;
    }
    frameWorkSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (framesRun_ == 1) {
        firstFrameWorkSeconds_ = frameWorkSeconds_;
    }
    host_->WaitForNextFrame(options_.headless && !options_.fpsCap ? 0 : frameRate);
}

void Runtime::Present() {
    const PixelSize drawable = host_->drawableSize();
    // A window that shows the picture smaller than the output gets it drawn at the size it shows.
    if (host_->hasWindow()) {
        renderer_->SetWindowSize(glm::ivec2(drawable.width, drawable.height));
    }
    renderer_->RenderFrame(*scene_, {screen_->width(), screen_->height()});
    if (options_.screenshot && framesRun_ == options_.screenshotFrame) {
        if (renderer_->WriteScreenshotPng(*options_.screenshot)) {
            scene_->log().Info("screenshot written to " + options_.screenshot->string());
        } else {
            scene_->log().Error("cannot write the screenshot " + options_.screenshot->string() +
                                (host_->hasWindow() ? "" : " (a headless run draws nothing)"));
        }
    }
    renderer_->PresentTo({drawable.width, drawable.height});
    for (const auto& hook : afterPresent_) {
        hook();
    }
    host_->SwapBuffers();
}

int Runtime::EndProcess(int code) {
    // The page's loop never ends the process; a sanitizer build's leak check runs at exit.
#if defined(__EMSCRIPTEN__)
    constexpr bool tearsDown = true;
#else
    constexpr bool tearsDown = kAddressSanitizer;
#endif
    if (tearsDown || !host_->hasWindow()) {
        return code;
    }
    scene_.reset();
    std::fflush(nullptr); // std::cout writes through C's streams (synchronised with them)
    std::_Exit(code);
}

bool Runtime::finished() const {
    return scene_->application().quitRequested() || QuitSignalReceived() ||
           (options_.frames && framesRun_ >= *options_.frames);
}

int Runtime::Finish() {
    // What a frame cost this machine, waits for the display left out: comparable across builds. The
    // first frame loads the first level, so it is also given apart from the frames of play after it.
    if (framesRun_ > 0) {
        const double later = framesRun_ > 1 ? (frameWorkSeconds_ - firstFrameWorkSeconds_) * 1000.0 /
                                                  static_cast<double>(framesRun_ - 1)
                                            : 0.0;
        scene_->log().Info(fmt::format("{} frames, {:.3f} ms of work a frame ({:.3f} ms the first, "
                                       "{:.3f} ms each after it)",
                                       framesRun_,
                                       frameWorkSeconds_ * 1000.0 / static_cast<double>(framesRun_),
                                       firstFrameWorkSeconds_ * 1000.0, later));
    }
    scene_->application().RaiseQuitting();
    return onFinished_ ? onFinished_(0) : 0;
}

#if defined(__EMSCRIPTEN__)

// Tells the page that the first frame has been drawn (what start-up is measured to).
EM_JS(void, PageFirstFrameDrawn, (), {
    if (Module.onFirstFrame) {
        Module.onFirstFrame();
    }
});

// Tells the page that the run is over and with which exit code.
EM_JS(void, PageRunFinished, (int code), {
    if (Module.onRunFinished) {
        Module.onRunFinished(code);
    }
});

void Runtime::HoldUntilFinished(std::shared_ptr<void> owner) {
    owner_ = std::move(owner);
}

// The browser's animation frames a second on the displays the page is made for.
constexpr int AnimationFramesPerSecond = 60;

// The browser owns the loop: it calls a frame at each animation frame, and the page stays alive
// after the last one. A headless run draws nothing and, without a frame cap, never waits, as
// natively: its frames follow each other at once, each still a task of its own, so the page keeps
// answering in between. A frame cap holds the loop to every Nth animation frame.
// The loop is started without simulating an endless one: that leaves main by a JavaScript throw,
// which native WebAssembly exceptions unwind like a C++ one, destructors and all.
int Runtime::Run() {
    emscripten_set_main_loop_arg(
        [](void* runtime) {
            auto& self = *static_cast<Runtime*>(runtime);
            if (self.framesRun() == 0) {
                const auto& cap = self.options().fpsCap;
                if (cap) {
                    emscripten_set_main_loop_timing(EM_TIMING_RAF,
                                                    std::max(1, AnimationFramesPerSecond / *cap));
                } else if (self.options().headless) {
                    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
                }
            }
            self.Frame();
            if (self.framesRun() == 1) {
                PageFirstFrameDrawn();
            }
            if (self.finished()) {
                emscripten_cancel_main_loop();
                const int code = self.Finish();
                // The run is over, as when a native main returns: its owner goes (and this runtime
                // with it) before the page hears of the end, so what the destructors store is in
                // the files the page then saves.
                std::shared_ptr<void> owner = std::move(self.owner_);
                owner.reset(); // `self` is gone from here on
                PageRunFinished(code);
            }
        },
        this, 0, false);
    return 0;
}

#else

int Runtime::Run() {
    while (!finished()) {
        Frame();
    }
    return Finish();
}

#endif

} // namespace Engine
