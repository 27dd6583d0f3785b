#pragma once

#include "Engine/Assets/ContentContext.h"

namespace Engine {

class Resources;

// Reads asset fields of data assets: resource paths load through the resources.
class ResourceReadContext : public ContentReadContext {
public:
    explicit ResourceReadContext(Resources& resources) : resources_(resources) {}
    std::shared_ptr<const void> ResolveAsset(JsonReader& reader, const std::string& path,
                                             std::type_index type) override;

protected:
    Resources& resources_;
};

// Writes asset fields as the resource paths the resources loaded them from.
class ResourceWriteContext : public ContentWriteContext {
public:
    explicit ResourceWriteContext(const Resources& resources) : resources_(resources) {}
    std::optional<std::string> AssetPath(const std::shared_ptr<const void>& asset) const override;

private:
    const Resources& resources_;
};

} // namespace Engine
