/*
 * Builds the whole asset while preparing; the returned finishing step only hands it over.
 */
#include "Engine/Assets/TextAsset.h"

namespace Engine {

AssetFinish TextAsset::Prepare(const AssetSource& source) {
    auto asset = std::make_shared<const TextAsset>(source.ReadText());
    return [asset](Resources&) -> std::shared_ptr<const void> { return asset; };
}

} // namespace Engine
