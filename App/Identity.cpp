/*
 * Builds a new identity on each call; the command line and the event dump both use it, so they
 * agree on names and folder.
 */
#include "App/Identity.h"

#include "HyperCasual/Service/LayerContent.h"

Engine::AppIdentity TarnwickIdentity() {
    Engine::AppIdentity identity;
    identity.productName = "Tarnwick";
    identity.companyName = "Velkor";
    identity.folder = "tarnwick";
    identity.contentRoots = {TARNWICK_CONTENT_DIR, Velkor::HyperCasual::LayerContentRoot(),
                             TARNWICK_GENERATED_CONTENT_DIR};
    return identity;
}
