/*
 * Loads assets in two halves: a prepare step reads the file, on the caller's thread or the worker,
 * and the function it returns builds the asset on the main thread. Both load calls look in the
 * cache, then among the pending loads, then on disk. An asynchronous load stays pending until Poll
 * takes it out and passes it to Finish, which both paths share and which fills the cache. Update,
 * a request's isDone and a synchronous load of the same key can each trigger that Poll. The tables
 * have no lock, so calls must stay on one thread.
 */
#include "Engine/Assets/Resources.h"

#include "Engine/Assets/Template.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Scene.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <stdexcept>
#include <system_error>

namespace Engine {
namespace {

// Resource paths stay inside the content root: relative, forward slashes, no "." or ".." parts.
bool IsResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/' ||
        path.find('\\') != std::string_view::npos) {
        return false;
    }
    // Checks each part between slashes: "a/b" yields "a" and "b", then start is 4, past the size
    // of 3, and the loop ends. "a//b" yields an empty part and is refused.
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Compares ownership instead of addresses, so a cast pointer or one to a part of the asset still
// matches.
bool SameOwner(const std::shared_ptr<const void>& a, const std::shared_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Runs a load step, naming the file in any error it raises.
template <class Step>
auto NamingFile(const std::filesystem::path& file, Step&& step) {
    // The handlers run from most to least derived: ContentFileError before ContentError,
    // future_error before std::exception. In another order a nested file's error would be renamed
    // after this file.
    try {
        return std::forward<Step>(step)();
    } catch (const ContentFileError&) {
        throw; // already names the file at fault (a nested template's, say)
    } catch (const ContentError& error) {
        throw ContentFileError(file, error.path(), error.message());
    } catch (const std::future_error&) {
        throw ContentFileError(file, "", "the load was abandoned");
    } catch (const std::exception& error) {
        throw ContentFileError(file, "", error.what());
    }
}

} // namespace

std::size_t Resources::KeyHash::operator()(const Key& key) const {
    // Mixes in the type because equality compares it too: a template and a text at the same path
    // are separate entries.
    return std::hash<std::string>()(key.path) ^ (key.type.hash_code() * 0x9e3779b97f4a7c15ULL);
}

Resources::Resources(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {
    AddLoader<Template>(".json", &Template::Prepare);
    AddLoader<TextAsset>(".txt", &TextAsset::Prepare);
}

Resources::~Resources() {
    // Requests share these states and may outlive the resources. With the owner cleared, isDone
    // reports an error instead of calling into a destroyed object.
    for (auto& [key, pending] : pending_) {
        pending->owner = nullptr;
    }
}

Resources::Resources() : Resources(DefaultContentRoot()) {
    const std::vector<std::filesystem::path> roots = SourceTreeContentRoots();
    // The first root is already the content root, so the rest follow it: A, B, C gives content
    // root A and extra roots B, C. With no roots the offset stays 0, as begin() + 1 would pass the
    // end.
    extraRoots_.assign(roots.begin() + (roots.empty() ? 0 : 1), roots.end());
}

std::vector<std::filesystem::path> Resources::SourceTreeContentRoots() {
    // The build passes the folders joined by '|' (no path of ours holds one).
    std::vector<std::filesystem::path> roots;
    std::string_view list = ENGINE_SOURCE_CONTENT_ROOTS;
    while (!list.empty()) {
        // For "a|b" the first round takes "a" and leaves "b"; the second finds no bar, takes the
        // whole rest and empties the list.
        const std::size_t bar = list.find('|');
        roots.emplace_back(list.substr(0, bar));
        list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
    }
    return roots;
}

std::filesystem::path Resources::DefaultContentRoot() {
    const std::vector<std::filesystem::path> roots = SourceTreeContentRoots();
    return roots.empty() ? std::filesystem::path() : roots.front();
}

std::vector<std::filesystem::path> Resources::contentRoots() const {
    std::vector<std::filesystem::path> roots{contentRoot_};
    roots.insert(roots.end(), extraRoots_.begin(), extraRoots_.end());
    return roots;
}

Resources& Resources::Install(Scene& scene, std::filesystem::path contentRoot) {
    return Install(scene, std::vector<std::filesystem::path>{std::move(contentRoot)});
}

Resources& Resources::Install(Scene& scene, std::vector<std::filesystem::path> contentRoots) {
    if (contentRoots.empty()) {
        contentRoots = SourceTreeContentRoots();
    }
    Resources& resources = scene.AddService(std::make_unique<Resources>(contentRoots.front()));
    for (std::size_t root = 1; root < contentRoots.size(); ++root) {
        resources.AddContentRoot(std::move(contentRoots[root]));
    }
    resources.SetLog(&scene.log());
    // Before the frame updates and routines, so a routine polling a request sees it a frame later.
    scene.AddFrameHook(FramePhase::InputDispatch, [&resources] { resources.Update(); });
    return resources;
}

Resources& Resources::Of(const Scene& scene) {
    if (auto* resources = scene.FindService<Resources>()) {
        return *resources;
    }
    throw std::logic_error("the scene has no Resources service; call Resources::Install first");
}

void Resources::AddErasedLoader(std::type_index type, std::string extension, AssetPrepare prepare) {
    // Locate appends the extension to the path as it stands, so the dot has to be part of it.
    if (extension.empty() || extension.front() != '.') {
        throw std::invalid_argument("a loader's extension starts with a dot: \"" + extension + "\"");
    }
    loaders_.push_back({type, std::move(extension), std::move(prepare)});
}

bool Resources::HasLoader(std::type_index type) const {
    return std::any_of(loaders_.begin(), loaders_.end(),
                       [type](const Loader& loader) { return loader.type == type; });
}

// A type without a loader is a programming error and throws, while a malformed path just counts as
// not found. The returned loader points into `loaders_`, so registering another loader may
// invalidate it.
Resources::Located Resources::Locate(std::type_index type, std::string_view path) const {
    if (!HasLoader(type)) {
        throw std::logic_error(fmt::format("no loader for assets of type {}", type.name()));
    }
    if (!IsResourcePath(path)) {
        return {};
    }
    // Index 0 is the content root and index n is extraRoots_[n - 1], hence the inclusive bound.
    // Roots are the outer loop: a file in an earlier root wins even if its extension was
    // registered later.
    for (std::size_t root = 0; root <= extraRoots_.size(); ++root) {
        const std::filesystem::path& folder = root == 0 ? contentRoot_ : extraRoots_[root - 1];
        for (const Loader& loader : loaders_) {
            if (loader.type != type) {
                continue;
            }
            const std::string relativePath = std::string(path) + loader.extension;
            if (HasFile(folder, relativePath)) {
                return {&loader, {folder / relativePath, std::string(path)}};
            }
        }
    }
    return {};
}

bool Resources::HasFile(const std::filesystem::path& root, const std::string& relativePath) const {
    if (!listRoots_) {
        // With the error_code overload a path that cannot be examined counts as absent instead of
        // throwing.
        std::error_code error;
        return std::filesystem::is_regular_file(root / relativePath, error);
    }
    // Listings are kept by root, so changing the content root later lists the new folder on its
    // first search.
    auto listing = rootListings_.find(root.string());
    if (listing == rootListings_.end()) {
        listing = rootListings_.emplace(root.string(), ContentIndex(root)).first;
    }
    return listing->second.Contains(relativePath);
}

std::shared_ptr<const void> Resources::Finish(const Key& key, const std::filesystem::path& file,
                                              const std::function<AssetFinish()>& prepare) {
    // A nested load comes back here while the outer one is still running. If A includes B and B
    // includes A, the stack holds A, B when A is asked for again, and this stops the endless
    // recursion. The error has no file yet; the enclosing load adds it.
    if (std::find(finishing_.begin(), finishing_.end(), key) != finishing_.end()) {
        throw ContentError("", fmt::format("\"{}\" includes itself", key.path));
    }
    finishing_.push_back(key);
    // Pops on exceptions too; a key left behind would make the next load of that path look like an
    // inclusion of itself.
    struct PopOnExit {
        std::vector<Key>& stack;
        ~PopOnExit() { stack.pop_back(); }
    } pop{finishing_};
    auto asset = NamingFile(file, [&] {
        AssetFinish finish = prepare();
        std::shared_ptr<const void> made = finish(*this);
        // Null already means a missing resource to callers, so a loader that returns it is treated
        // as an error.
        if (made == nullptr) {
            throw ContentError("", "the loader made nothing");
        }
        return made;
    });
    // Reached only on success, so a failed load is not cached and the next request tries the file
    // again.
    cache_[key] = asset;
    return asset;
}

std::shared_ptr<const void> Resources::LoadErased(std::type_index type, std::string_view path) {
    Key key{type, std::string(path)};
    if (const auto cached = cache_.find(key); cached != cache_.end()) {
        return cached->second;
    }
    if (const auto pending = pending_.find(key); pending != pending_.end()) {
        // Joins the read already under way instead of reading the file twice. The copy keeps the
        // state alive, since Poll removes it from the table.
        const std::shared_ptr<PendingLoad> load = pending->second;
        Poll(*load, true);
        if (load->error) {
            throw *load->error;
        }
        return load->asset;
    }
    Located located = Locate(type, path);
    if (located.loader == nullptr) {
        return nullptr;
    }
    // This refers into `loaders_`; Finish calls it before the finishing function, which might
    // register loaders and move the elements.
    const AssetPrepare& prepare = located.loader->prepare;
    return Finish(key, located.source.file, [&] { return prepare(located.source); });
}

AssetRequest Resources::LoadErasedAsync(std::type_index type, std::string_view path) {
    Key key{type, std::string(path)};
    auto state = std::make_shared<PendingLoad>(PendingLoad{type, key.path, {}, {}, {}, {}, false, this});
    if (const auto cached = cache_.find(key); cached != cache_.end()) {
        state->asset = cached->second;
        state->done = true;
        return AssetRequest(std::move(state));
    }
    if (const auto pending = pending_.find(key); pending != pending_.end()) {
        // Both requests share one state, so the file is read once and they see the same asset or
        // error.
        return AssetRequest(pending->second);
    }
    Located located = Locate(type, path);
    if (located.loader == nullptr) {
        state->done = true; // none: a missing resource is no error
        return AssetRequest(std::move(state));
    }
    // Has to come before the job is made, which moves the source away.
    state->file = located.source.file;
    // The job owns copies of the loader function and the source, because it may run after
    // `loaders_` has changed.
    state->prepared = worker_.Submit<AssetFinish>(
        [prepare = located.loader->prepare, source = std::move(located.source)] { return prepare(source); });
    pending_.emplace(std::move(key), state);
    return AssetRequest(std::move(state));
}

void Resources::Poll(PendingLoad& pending, bool wait) {
    if (pending.done) {
        return;
    }
    // A zero timeout only asks whether the worker is finished; with `wait` the get() below blocks
    // instead.
    if (!wait && pending.prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    const Key key{pending.type, pending.resourcePath};
    // Keep the state alive: it leaves the pending table here.
    const std::shared_ptr<PendingLoad> keep = pending_.at(key);
    // Removed before Finish, which may load further resources and change this table. A file that
    // includes itself then reaches the check in Finish instead of polling this same load again.
    pending_.erase(key);
    try {
        // get() rethrows what the worker threw, and inside Finish that error gains the file's
        // name.
        pending.asset = Finish(key, pending.file, [&] { return pending.prepared.get(); });
    } catch (const ContentFileError& error) {
        // Kept instead of thrown, so one bad file does not stop Update; the requests throw it when
        // asked for the asset.
        pending.error = error;
        if (log_ != nullptr) {
            log_->Error(error.what());
        }
    }
    pending.done = true;
}

bool AssetRequest::isDone() const {
    if (state_ == nullptr) {
        return true;
    }
    // Asking moves the load along: once the file has been read, this call runs the main-thread
    // half itself, without waiting for Update.
    if (!state_->done) {
        if (state_->owner == nullptr) {
            state_->error.emplace(state_->file, "", "the resources were shut down before the load finished");
            state_->done = true;
        } else {
            state_->owner->Poll(*state_, false);
        }
    }
    return state_->done;
}

const std::string& AssetRequest::resourcePath() const {
    static const std::string none;
    return state_ != nullptr ? state_->resourcePath : none;
}

std::shared_ptr<const void> AssetRequest::erasedAsset() const {
    // Null means either not finished or no such resource; isDone tells them apart.
    if (!isDone()) {
        return nullptr;
    }
    if (state_->error) {
        throw *state_->error;
    }
    return state_->asset;
}

bool Resources::UnloadErased(const std::shared_ptr<const void>& asset) {
    // Removes each entry that shares the ownership, so the result is true if at least one was
    // cached.
    return std::erase_if(cache_, [&](const auto& entry) { return SameOwner(entry.second, asset); }) > 0;
}

AsyncOperation Resources::UnloadUnusedAssets() {
    auto done = std::make_shared<bool>(false);
    // The flag is shared with the returned operation, and one sweep in Update completes those
    // waiting.
    unloadOperations_.push_back(done);
    return AsyncOperation(std::move(done));
}

// A count of 1 is the cache's own hold. If a template alone holds a text, dropping the template
// brings the text to 1, and this pass or the next removes it; a pass that removes nothing ends the
// loop.
void Resources::SweepUnused() {
    // Dropping one asset may release the last hold on another (a template's resources): repeat.
    while (std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; }) > 0) {
    }
}

void Resources::Update() {
    // Polls from a copy because Poll erases from the table and nested loads may alter it. Loads
    // started meanwhile wait for the next Update, and one already finished by a nested load
    // returns at once.
    std::vector<std::shared_ptr<PendingLoad>> pending;
    pending.reserve(pending_.size());
    for (const auto& [key, load] : pending_) {
        pending.push_back(load);
    }
    for (const auto& load : pending) {
        Poll(*load, false);
    }
    // Assets finished just above are still held by their states in `pending`, so this sweep spares
    // them even if no request is left.
    if (!unloadOperations_.empty()) {
        SweepUnused();
        for (const auto& done : unloadOperations_) {
            *done = true;
        }
        unloadOperations_.clear();
    }
}

std::optional<std::string> Resources::PathOf(const std::shared_ptr<const void>& asset) const {
    // A linear search, as the cache is keyed by path and not by asset. The result is the path as
    // requested, without root or extension.
    for (const auto& [key, cached] : cache_) {
        if (SameOwner(cached, asset)) {
            return key.path;
        }
    }
    return std::nullopt;
}

} // namespace Engine
