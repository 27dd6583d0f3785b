#pragma once

#include "Engine/Assets/TemplateData.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

class Resources;

// Reads a template document into its pre-resolved form and checks everything an instance will need,
// so that a template that loads always instantiates. Throws ContentError with the JSON path.
//
// An object:
//   { "name": "Hero",                          default: the file's name for the root, else "GameObject"
//     "tag": "Player",                         default "Untagged"
//     "layer": "Player",                       a layer name (see LayerResolver) or index 0-31; default 0
//     "active": true,                          default true
//     "position": {"x": 0, "y": 1, "z": 0},    local; default 0
//     "rotation": {"x": 0, "y": 90, "z": 0},   local Euler degrees, turned about z, then x, then y;
//                                              or a quaternion {"x", "y", "z", "w"}; default none
//     "scale": {"x": 1, "y": 1, "z": 1},       local; default 1
//     "components": [ { "type": "Goal",        a registered component type name
//                       "enabled": false,      behaviours only; default: the type's own
//                       "fields": { "_level": "." } } ],   omitted fields keep their defaults
//     "children": [ <object>, ... ] }
// A nested instance of another template, with optional overrides of the root's name, tag, layer,
// active flag and placement, in place of an object:
//   { "template": "Prefabs/HookPoint", "name": "HookPoint (2)", "position": {...} }
//
// A reference field (`Ref<T>`) holds the path of its target from the root of the template that
// holds the component: names from the root down, joined by "/" ("Hero/Hand_L"), "." for the root
// itself, null for none. A path passes into nested instances by their names. A `Ref<T>` to a
// component type takes the target's first component of that type. An asset field
// (`std::shared_ptr<const T>`) holds a resource path or null.
//
// A document nested deeper than kMaxJsonNesting arrays and objects (about 128 levels of children) is
// refused as it is parsed, with the path of the level too deep, so no reader here recurses without
// bound.
//
// All keys are checked: an unknown key, a wrong type, an unknown component type, a path that
// names no object (or several) or an object without the wanted component, and a resource path that
// names nothing are errors.
TemplateData ParseTemplate(Resources& resources, const std::string& resourcePath,
                           const nlohmann::ordered_json& document);

} // namespace Engine
