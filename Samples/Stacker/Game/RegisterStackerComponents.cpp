/*
 * Ties the component classes to the names they are registered under, first the game's own and then
 * those of the shared layer, all through the one registry held by the resources.
 */
#include "Samples/Stacker/Game/RegisterStackerComponents.h"

#include "Engine/Assets/Resources.h"
#include "HyperCasual/Service/RegisterSystemServiceComponents.h"
#include "HyperCasual/Touch/FullScreenInputHandler.h"
#include "Samples/Stacker/Game/FallingPiece.h"
#include "Samples/Stacker/Game/Main.h"
#include "Samples/Stacker/Game/RisingCamera.h"
#include "Samples/Stacker/Game/TapInput.h"
#include "Samples/Stacker/Game/Tower.h"

namespace Stacker {

void RegisterStackerComponents(Engine::Resources& resources) {
    Engine::ComponentRegistry& components = resources.components();
    // The name need not match the class: Main goes in as "StackerMain".
    components.RegisterOnce<Main>("StackerMain");
    components.RegisterOnce<Tower>("Tower");
    components.RegisterOnce<FallingPiece>("FallingPiece");
    components.RegisterOnce<RisingCamera>("RisingCamera");
    components.RegisterOnce<TapInput>("TapInput");
    // The layer: the system service and what it drives, and the full-screen touch surface.
    Velkor::HyperCasual::RegisterSystemServiceComponents(resources);
    // TapInput relies on this surface for presses anywhere on the screen.
    components.RegisterOnce<Velkor::HyperCasual::FullScreenInputHandler>("FullScreenInputHandler");
}

} // namespace Stacker
