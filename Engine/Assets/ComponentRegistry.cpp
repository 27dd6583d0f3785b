/*
 * Stores component types and finds them by name or by C++ type. One list owns the entries, and
 * both maps point into it.
 */
#include "Engine/Assets/ComponentRegistry.h"

#include <stdexcept>

namespace Engine {

const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> entry) {
    // Checked before anything is stored, so a refused name leaves the registry unchanged.
    if (byName_.contains(entry->name())) {
        throw std::logic_error("component type \"" + entry->name() + "\" is registered twice");
    }
    // Taken before the move below empties the pointer; the entry itself stays put on the heap,
    // even when the list grows.
    const ComponentType& added = *entry;
    byName_.emplace(added.name(), &added);
    byType_.emplace(added.type(), &added);
    types_.push_back(std::move(entry));
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view typeName) const {
    const auto found = byName_.find(std::string(typeName));
    return found == byName_.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
    if (const ComponentType* registered = Find(type)) {
        return registered->name();
    }
    if (type == typeid(GameObject)) {
        return "GameObject";
    }
    if (type == typeid(Transform)) {
        return "Transform";
    }
    if (type == typeid(Behaviour)) {
        return "Behaviour";
    }
    if (type == typeid(Component)) {
        return "Component";
    }
    // The library's own spelling, which differs between compilers and may be mangled.
    return type.name();
}

} // namespace Engine
