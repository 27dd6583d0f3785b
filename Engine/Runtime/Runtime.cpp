#include "Engine/Runtime/Runtime.h"

#include "Engine/Assets/Resources.h"
#include "Engine/Audio/AudioAssets.h"
#include "Engine/Audio/AudioOutput.h"
#include "Engine/Input/PlatformInput.h"
#include "Engine/Physics/PhysicsAssets.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Platform/DeviceProfile.h"
#include "Engine/Platform/HeadlessHost.h"
#include "Engine/Platform/Reachability.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Platform/SdlHost.h"
#include "Engine/Platform/SystemLanguage.h"
#include "Engine/Render/Gl/GlRenderer.h"
#include "Engine/Render/NullRenderer.h"
#include "Engine/Render/RenderAssets.h"
#include "Engine/Render/RenderPipeline.h"
#include "Engine/Render/RenderWorld.h"
#include "Engine/Runtime/LogSinks.h"
#include "Engine/Runtime/QuitSignals.h"
#include "Engine/Storage/PreferenceStore.h"
#include "Engine/UI/UiAssets.h"
#include "Engine/UI/UiSystem.h"

#include <cmath>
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
} // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    if (!std::isfinite(options_.deltaTime) || options_.deltaTime <= 0.0) {
        throw std::invalid_argument("the frame time must be positive");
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
    const HostConfig hostConfig = HostConfigFrom(options_);
    host_ = options_.headless ? std::make_unique<HeadlessHost>(hostConfig) : CreateSdlHost(hostConfig);
    InstallLog();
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
}

void Runtime::InstallServices() {
    Scene& scene = *scene_;
    if (options_.seed) {
        scene.random().InitState(*options_.seed);
    }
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
    renderer_ = host_->hasWindow() ? &scene.AddService<Renderer>(std::make_unique<GlRenderer>())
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
    AudioOutputConfig config;
    if (!options_.headless) {
        scene.AddService(std::make_unique<AudioOutput>(config));
        return;
    }
    // Headless: no device. The mix is rendered into memory and dropped, a frame's worth per frame,
    // so sounds advance with game frames exactly as they would in real time on a phone.
    config.mode = AudioOutputMode::Loopback;
    config.speakers = AudioSpeakers::Mono;
    config.sampleRate = 22050;
    AudioOutput& output = scene.AddService(std::make_unique<AudioOutput>(config));
    scene.AddFrameHook(FramePhase::Render, [&output, &scene, owed = 0.0]() mutable {
        owed += scene.time().unscaledDeltaTime() * output.sampleRate();
        const auto frames = static_cast<std::int32_t>(owed);
        if (frames > 0) {
            owed -= frames;
            output.Render(frames);
        }
    });
}

void Runtime::HandleEvents() {
    events_.clear();
    host_->PollEvents(events_);
    platformInput_->Handle(events_);
}

void Runtime::Frame() {
    HandleEvents();
    const double frameSeconds = host_->BeginFrame();
    scene_->time().SetRealtimeSinceStartup(host_->realtimeSinceStartup());
    scene_->Frame(frameSeconds);
    ++framesRun_;
    Present();
    // A headless run never waits: it runs as fast as the machine allows.
    std::int32_t frameRate = scene_->application().targetFrameRate();
    if (options_.fpsCap && (frameRate <= 0 || *options_.fpsCap < frameRate)) {
        frameRate = *options_.fpsCap;
    }
    host_->WaitForNextFrame(options_.headless ? 0 : frameRate);
}

void Runtime::Present() {
    renderer_->RenderFrame(*scene_, {screen_->width(), screen_->height()});
    if (options_.screenshot && framesRun_ == options_.screenshotFrame) {
        if (renderer_->WriteScreenshotPng(*options_.screenshot)) {
            scene_->log().Info("screenshot written to " + options_.screenshot->string());
        } else {
            scene_->log().Error("cannot write the screenshot " + options_.screenshot->string() +
                                (host_->hasWindow() ? "" : " (a headless run draws nothing)"));
        }
    }
    const PixelSize drawable = host_->drawableSize();
    renderer_->PresentTo({drawable.width, drawable.height});
    for (const auto& hook : afterPresent_) {
        hook();
    }
    host_->SwapBuffers();
}

bool Runtime::finished() const {
    return scene_->application().quitRequested() || QuitSignalReceived() ||
           (options_.frames && framesRun_ >= *options_.frames);
}

int Runtime::Run() {
    while (!finished()) {
        Frame();
    }
    scene_->application().RaiseQuitting();
    return 0;
}

} // namespace Engine
