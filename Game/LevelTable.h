#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Resources;
}

namespace Tarnwick {

// A data asset naming the levels of one table, in play order. Each name is a level's resource path.
// Tables live at "LevelTables/LevelTable_" + the table's name.
class LevelTable {
public:
    static constexpr std::string_view PathPrefix = "LevelTables/LevelTable_";
    static constexpr std::string_view DefaultName = "Default";

    const std::vector<std::string>& LevelNames() const { return levelNames; }

    // The table of that name, or null when there is none; no name or an empty one means "Default".
    // A table file with an error throws the content error that names the file.
    static std::shared_ptr<const LevelTable> Load(Engine::Resources& resources,
                                                  const std::optional<std::string>& name);

    template <class V>
    void Fields(V& v) {
        v("levelNames", levelNames);
    }

    std::vector<std::string> levelNames;
};

} // namespace Tarnwick
