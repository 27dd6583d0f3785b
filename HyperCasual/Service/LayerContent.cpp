/*
 * Returns the path that VELKOR_CONTENT_DIR expands to at compile time.
 */
#include "HyperCasual/Service/LayerContent.h"

namespace Velkor::HyperCasual {

std::filesystem::path LayerContentRoot() {
    return VELKOR_CONTENT_DIR;
}

} // namespace Velkor::HyperCasual
