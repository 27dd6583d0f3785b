#pragma once

namespace Engine {
class Resources;
}

namespace Tarnwick {

// Lets content name every component type of the game and of the casual-game layer it uses, by its
// type name ("Main", "Level", "Goal", ...). Call once per Resources before loading game content.
void RegisterGameComponents(Engine::Resources& resources);

} // namespace Tarnwick
