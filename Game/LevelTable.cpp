/*
 * Resolves an optional table name to a resource path and loads the table found there.
 */
#include "Game/LevelTable.h"

#include "Engine/Assets/Resources.h"

namespace Tarnwick {

std::shared_ptr<const LevelTable> LevelTable::Load(Engine::Resources& resources,
                                                   const std::optional<std::string>& name) {
    // The view borrows the string inside name, which outlives its use here.
    const std::string_view tableName = name && !name->empty() ? std::string_view(*name) : DefaultName;
    return resources.LoadData<LevelTable>(std::string(PathPrefix) + std::string(tableName));
}

} // namespace Tarnwick
