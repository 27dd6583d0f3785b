#pragma once

#include "Engine/Assets/AssetLoader.h"
#include "Engine/Assets/AssetWorker.h"
#include "Engine/Assets/AsyncLoad.h"
#include "Engine/Assets/ComponentRegistry.h"
#include "Engine/Assets/ContentCodecs.h"
#include "Engine/Assets/ContentIndex.h"
#include "Engine/Assets/FieldDefaults.h"
#include "Engine/Assets/LayerResolver.h"
#include "Engine/Assets/ResourceContexts.h"
#include "Engine/Storage/FieldCodec.h"
#include "Engine/Storage/Json.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Log;
class Scene;

// Loads assets by resource path: a path relative to the content root, without extension
// ("Level3", "LevelTables/LevelTable_Default", "Velkor/buildVersion"). Each asset type has loaders
// by file extension; the first one whose file exists serves. Built in: templates (`Template`, .json),
// text (`TextAsset`, .txt) and data records (`LoadData<T>`, .json). Other modules add theirs with
// `AddLoader<T>`.
//
// A missing resource is none (null); a file with an error throws ContentFileError naming the file and
// the JSON path. Loaded assets are cached by type and path until unloaded. Main thread only.
//
// An asynchronous load reads and parses its file on a worker thread; the rest (checking a template,
// reading a record, anything touching the scene or GL) runs on the main thread when the request is
// polled or at the next `Update`. Resources a file names (nested templates, asset fields) are loaded
// in that main-thread step, synchronously unless they are cached already.
class Resources {
public:
    // Reads from `contentRoot` alone (further roots may be added).
    explicit Resources(std::filesystem::path contentRoot);
    // Reads from the source tree's content roots, in order.
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The content folders of the source tree, in search order, as the build lists them (a project's
    // main content first, then the content of the layers it is built on).
    static std::vector<std::filesystem::path> SourceTreeContentRoots();
    // The first of them.
    static std::filesystem::path DefaultContentRoot();
    // Adds the resources to `scene` as a service that finishes loads and unloads once a frame; it reads
    // from `contentRoots` in order (the source tree's when none are given).
    static Resources& Install(Scene& scene, std::vector<std::filesystem::path> contentRoots = {});
    static Resources& Install(Scene& scene, std::filesystem::path contentRoot);
    // The scene's resources; throws std::logic_error when none were installed.
    static Resources& Of(const Scene& scene);

    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    // Later loads read from `root`; assets already cached stay until unloaded.
    void SetContentRoot(std::filesystem::path root) { contentRoot_ = std::move(root); }
    // A further root searched after the content root: a shared layer's content, or content made at
    // build time (the game's synthesised sounds). Roots added first are searched first.
    void AddContentRoot(std::filesystem::path root) { extraRoots_.push_back(std::move(root)); }
    // Every root, in search order.
    std::vector<std::filesystem::path> contentRoots() const;
    // From now on the roots' files are taken as fixed: each root is listed once, when it is first
    // searched, and a resource's file is found in those lists instead of by asking the file system
    // (see ContentIndex). Which file serves, and what is missing, stay as without the lists.
    void ListContentRootsOnce() { listRoots_ = true; }

    ComponentRegistry& components() { return components_; }
    const ComponentRegistry& components() const { return components_; }
    void SetLayerResolver(LayerResolver resolver) { layerResolver_ = std::move(resolver); }
    std::optional<std::int32_t> ResolveLayer(std::string_view name) const { return layerResolver_(name); }
    // Where asynchronous loads that fail are reported (the scene's log once installed).
    void SetLog(Log* log) { log_ = log; }

    // Registers a loader of assets of type T from files ending in `extension` (".wav").
    template <class T>
    void AddLoader(std::string extension, AssetPrepare prepare) {
        AddErasedLoader(typeid(T), std::move(extension), std::move(prepare));
    }
    bool HasLoader(std::type_index type) const;

    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadErased(typeid(T), path));
    }
    template <class T>
    ResourceRequest<T> LoadAsync(std::string_view path) {
        return ResourceRequest<T>(LoadErasedAsync(typeid(T), path));
    }

    // Data assets: a plain record read from .json through its Fields. Omitted fields keep their
    // defaults; unknown fields, wrong types and unknown resource paths are errors.
    template <Record T>
    void AddDataLoader();
    template <Record T>
    std::shared_ptr<const T> LoadData(std::string_view path) {
        AddDataLoader<T>();
        return Load<T>(path);
    }
    template <Record T>
    ResourceRequest<T> LoadDataAsync(std::string_view path) {
        AddDataLoader<T>();
        return LoadAsync<T>(path);
    }

    std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path);
    AssetRequest LoadErasedAsync(std::type_index type, std::string_view path);

    // Drops the cache's hold on `asset` (any pointer sharing its ownership); holders keep theirs, and
    // the next load of its path reads the file again. False when the asset is not cached.
    template <class T>
    bool Unload(const std::shared_ptr<T>& asset) {
        return UnloadErased(std::shared_ptr<const void>(asset));
    }
    bool UnloadErased(const std::shared_ptr<const void>& asset);
    // Starts dropping every cached asset nothing else holds (assets held only by other unused assets
    // included). It runs at the next `Update` (the next frame); the operation is done after that.
    AsyncOperation UnloadUnusedAssets();

    // Once a frame: finishes the loads whose files have been read and runs pending unloads.
    void Update();

    std::size_t cachedCount() const { return cache_.size(); }
    std::size_t pendingCount() const { return pending_.size(); }
    // The resource path a cached asset was loaded from.
    std::optional<std::string> PathOf(const std::shared_ptr<const void>& asset) const;

private:
    friend class AssetRequest;

    struct Key {
        std::type_index type;
        std::string path;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Loader {
        std::type_index type;
        std::string extension;
        AssetPrepare prepare;
    };
    struct Located {
        const Loader* loader = nullptr;
        AssetSource source;
    };

    void AddErasedLoader(std::type_index type, std::string extension, AssetPrepare prepare);
    // The loader and file for `path`, or no loader when no file of a known extension exists.
    Located Locate(std::type_index type, std::string_view path) const;
    bool HasFile(const std::filesystem::path& root, const std::string& relativePath) const;
    // Runs the main-thread half and caches the result; throws ContentFileError.
    std::shared_ptr<const void> Finish(const Key& key, const std::filesystem::path& file,
                                       const std::function<AssetFinish()>& prepare);
    void Poll(PendingLoad& pending, bool wait);
    void SweepUnused();

    std::filesystem::path contentRoot_;
    std::vector<std::filesystem::path> extraRoots_;
    bool listRoots_ = false;
    mutable std::unordered_map<std::string, ContentIndex> rootListings_; // by root, once listed
    ComponentRegistry components_;
    LayerResolver layerResolver_ = DefaultLayerResolver;
    Log* log_ = nullptr;
    std::vector<Loader> loaders_;
    std::unordered_map<Key, std::shared_ptr<const void>, KeyHash> cache_;
    std::unordered_map<Key, std::shared_ptr<PendingLoad>, KeyHash> pending_;
    std::vector<Key> finishing_; // loads whose main-thread half is running, innermost last
    std::vector<std::shared_ptr<bool>> unloadOperations_;
    AssetWorker worker_; // last: joined before the state the jobs report to goes away
};

// Reads a data record from `json` the way content is read: omitted fields keep the record's
// defaults; anything else that does not fit is a ContentError with its JSON path.
template <Record T>
std::shared_ptr<const T> ReadDataRecord(Resources& resources, nlohmann::ordered_json json) {
    ResourceWriteContext writeContext(resources);
    JsonWriter writer(&writeContext);
    T defaults{};
    FieldDefaults::Complete(json, defaults, writer);
    auto record = std::make_shared<T>();
    ResourceReadContext readContext(resources);
    JsonReader reader(MissingField::Error, &readContext);
    reader.Read(json, *record);
    return record;
}

template <Record T>
void Resources::AddDataLoader() {
    if (HasLoader(typeid(T))) {
        return;
    }
    AddLoader<T>(".json", [](const AssetSource& source) -> AssetFinish {
        auto json = std::make_shared<nlohmann::ordered_json>(ParseJson(source.ReadText()));
        return [json](Resources& resources) -> std::shared_ptr<const void> {
            return ReadDataRecord<T>(resources, std::move(*json));
        };
    });
}

} // namespace Engine
