/*
 * Refuses both kinds of reference by default, so a reading context overrides what it supports; one
 * that overrides only ResolveAsset still rejects references to scene objects.
 */
#include "Engine/Assets/ContentContext.h"

namespace Engine {

GameObject* ContentReadContext::ResolveObject(JsonReader& reader, const std::string&,
                                              const ReferenceTarget&) {
    reader.Fail("references to scene objects can only be read inside a template");
}

std::shared_ptr<const void> ContentReadContext::ResolveAsset(JsonReader& reader, const std::string&,
                                                             std::type_index) {
    reader.Fail("asset references can only be read from content");
}

} // namespace Engine
