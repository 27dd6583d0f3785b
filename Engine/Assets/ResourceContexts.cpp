/*
 * Connects asset fields to the resources: reading a field loads the asset it names, and writing
 * one looks its path up among the cached assets.
 */
#include "Engine/Assets/ResourceContexts.h"

#include "Engine/Assets/Resources.h"

#include <fmt/format.h>

namespace Engine {

std::shared_ptr<const void> ResourceReadContext::ResolveAsset(JsonReader& reader, const std::string& path,
                                                              std::type_index type) {
    if (!resources_.HasLoader(type)) {
        reader.Fail(fmt::format("no loader for assets of type {} (\"{}\")", type.name(), path));
    }
    std::shared_ptr<const void> asset;
    // ContentFileError derives from ContentError, so it must be caught first; otherwise an error
    // inside the nested file would be reported against this one.
    try {
        asset = resources_.LoadErased(type, path);
    } catch (const ContentFileError&) {
        throw; // names its own file
    } catch (const ContentError& error) {
        reader.Fail(
            error.message()); // a load that cannot start here, such as a template that includes itself
    }
    // LoadErased returns null for a missing resource, but a field that names one is in error.
    if (asset == nullptr) {
        reader.Fail(fmt::format("no resource \"{}\"", path));
    }
    return asset;
}

std::optional<std::string> ResourceWriteContext::AssetPath(const std::shared_ptr<const void>& asset) const {
    return resources_.PathOf(asset);
}

} // namespace Engine
