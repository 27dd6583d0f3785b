#pragma once

#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/ContentFileError.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace Engine {

class Resources;

// The state one asynchronous load shares between the resources and every request for it.
struct PendingLoad {
    std::type_index type;
    std::string resourcePath;
    std::filesystem::path file;
    std::future<AssetFinish> prepared; // the worker's half
    std::shared_ptr<const void> asset;
    std::optional<ContentFileError> error;
    bool done = false;
    Resources* owner = nullptr; // cleared when the resources go away
};

// A load under way. Poll `isDone()` on the main thread (every frame, say); the poll that finds the
// file read finishes the asset there. The resources also finish pending loads once a frame.
class AssetRequest {
public:
    AssetRequest() = default;

    bool isDone() const;
    // Done with a content error: the file exists but is broken.
    bool failed() const { return state_ != nullptr && state_->error.has_value(); }
    const ContentFileError* error() const { return failed() ? &*state_->error : nullptr; }
    const std::string& resourcePath() const;

protected:
    friend class Resources;
    explicit AssetRequest(std::shared_ptr<PendingLoad> state) : state_(std::move(state)) {}
    // Null while loading and when the resource does not exist; throws the content error of a failed load.
    std::shared_ptr<const void> erasedAsset() const;

    std::shared_ptr<PendingLoad> state_;
};

template <class T>
class ResourceRequest : public AssetRequest {
public:
    ResourceRequest() = default;
    // Null while loading and when the resource does not exist; a broken file throws its ContentFileError.
    std::shared_ptr<const T> asset() const { return std::static_pointer_cast<const T>(erasedAsset()); }

private:
    friend class Resources;
    explicit ResourceRequest(AssetRequest request) : AssetRequest(std::move(request)) {}
};

// An operation that completes over later frames, such as unloading unused assets.
class AsyncOperation {
public:
    AsyncOperation() : done_(std::make_shared<bool>(true)) {}
    bool isDone() const { return *done_; }

private:
    friend class Resources;
    explicit AsyncOperation(std::shared_ptr<bool> done) : done_(std::move(done)) {}
    std::shared_ptr<bool> done_;
};

} // namespace Engine
