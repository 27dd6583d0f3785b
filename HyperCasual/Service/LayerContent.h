#pragma once

#include <filesystem>

namespace Velkor::HyperCasual {

// The layer's own content in the source tree (its prefabs, textures and build number): a game adds it
// after its own content root, so a file of the game's may stand in for one of the layer's.
std::filesystem::path LayerContentRoot();

} // namespace Velkor::HyperCasual
