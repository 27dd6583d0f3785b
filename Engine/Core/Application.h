#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What the running application knows about itself and its host: target frame rate, directories,
// reachability, language, quit requests and the low-memory notice. The host fills it in.
class Application {
public:
    // -1 means "as fast as the host allows" (the headless runtime never limits).
    std::int32_t targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(std::int32_t framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
    void SetPersistentDataPath(std::filesystem::path path) { persistentDataPath_ = std::move(path); }
    const std::filesystem::path& streamingAssetsPath() const { return streamingAssetsPath_; }
    void SetStreamingAssetsPath(std::filesystem::path path) { streamingAssetsPath_ = std::move(path); }

    NetworkReachability internetReachability() const {
        return reachabilityProbe_ ? reachabilityProbe_() : NetworkReachability::NotReachable;
    }
    void SetReachabilityProbe(std::function<NetworkReachability()> probe) {
        reachabilityProbe_ = std::move(probe);
    }

    // The user's language as an English name ("English", "Japanese", "Chinese", ...).
    const std::string& systemLanguage() const { return systemLanguage_; }
    void SetSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }

    // Who the application is, as its executable names it.
    const std::string& productName() const { return productName_; }
    void SetProductName(std::string name) { productName_ = std::move(name); }
    const std::string& companyName() const { return companyName_; }
    void SetCompanyName(std::string name) { companyName_ = std::move(name); }

    const std::string& version() const { return version_; }
    void SetVersion(std::string version) { version_ = std::move(version); }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The clean end of a run: the frame loop has stopped and everything still exists. Listeners run
    // newest first, so a layer hands what it holds to the ones below it before they write it out.
    void AddQuitListener(std::function<void()> listener) { quitListeners_.push_back(std::move(listener)); }
    void RaiseQuitting() {
        for (auto listener = quitListeners_.rbegin(); listener != quitListeners_.rend(); ++listener) {
            (*listener)();
        }
    }

    // The low-memory notice: the host raises it, anyone may listen.
    void AddLowMemoryListener(std::function<void()> listener) {
        lowMemoryListeners_.push_back(std::move(listener));
    }
    void RaiseLowMemory() {
        for (const auto& listener : lowMemoryListeners_) {
            listener();
        }
    }

private:
    std::int32_t targetFrameRate_ = -1;
    std::filesystem::path persistentDataPath_;
    std::filesystem::path streamingAssetsPath_;
    std::function<NetworkReachability()> reachabilityProbe_;
    std::string systemLanguage_ = "English";
    std::string productName_;
    std::string companyName_;
    std::string version_ = "1.0";
    bool quitRequested_ = false;
    std::vector<std::function<void()>> lowMemoryListeners_;
    std::vector<std::function<void()>> quitListeners_;
};

} // namespace Engine
