/*
 * Fills in the fixed identity from which the runtime options and the event dump find Stacker's
 * folders; the build supplies two of the content roots as macros.
 */
#include "Samples/Stacker/App/Identity.h"

#include "HyperCasual/Service/LayerContent.h"

namespace Stacker {

Engine::AppIdentity StackerIdentity() {
    Engine::AppIdentity identity;
    identity.productName = "Stacker";
    identity.companyName = "Velkor";
    identity.folder = "stacker";
    identity.contentRoots = {STACKER_CONTENT_DIR, Velkor::HyperCasual::LayerContentRoot(),
                             STACKER_GENERATED_CONTENT_DIR};
    return identity;
}

} // namespace Stacker
