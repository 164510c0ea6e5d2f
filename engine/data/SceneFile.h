#pragma once
// Scene and template files (JSON).
//
// A scene file holds {"objects": [ ... ]}, a template file {"object": { ... }}.
// An object:
//   "name"      string (default "Object")
//   "tag"       string (default "Untagged")
//   "layer"     integer 0..31 (default 0)
//   "active"    boolean (default true)
//   "position"  [x, y, z]             local, default [0, 0, 0]
//   "rotation"  [x, y, z] Euler degrees or [x, y, z, w] quaternion
//   "scale"     [x, y, z]             default [1, 1, 1]
//   "components": [ {"type": "TypeName", "enabled": true, <fields>...}, ... ]
//   "children":   [ <object>, ... ]
// Field values: numbers, booleans, strings, [x, y(, z(, w))] vectors,
// colours [r, g, b(, a)] or "#RRGGBB(AA)", enums by name or number, arrays,
// nested records, curves as [{"time", "value"(, "inTangent", "outTangent")}],
// scene events as {"targets": [{"target": {"ref": ...}, "component": ...,
// "operation": ..., "argMode": "None"|"Bool"|...|"Dynamic", ...}]}, and
// references:
//   {"ref": "Body/GunPoint"}  an object of the same file by path: in a scene
//                             from its root objects, in a template from the
//                             template root ("" or "." is the root itself).
//                             "Name[N]" picks the N-th (from 0) of siblings
//                             sharing a name, unless one is named exactly so.
//                             A component-typed field takes the first
//                             component of its type on that object.
//   {"template": "Assets/..."} a template root (or its component).
//   "mesh:F18" or {"asset": "mesh:F18"}  an asset through AssetRegistry.
//   null                      no reference.
//
// Instances: an object of a scene or template file may be a copy of a
// template, with "instance": "Assets/..." (templates made in code included).
// The copy keeps the template's name, tag, layer, pose and components unless
// the entry gives its own. An entry in "components" changes the fields of
// the copy's component of the same type and index among components of that
// type (or adds the component when the copy has no such one); an entry in
// "children" changes the copy's child of the same name (or adds a child).
// Paths of references reach into the copy like into any other object.
//
// Inheritance: a template's root object may name "base": "Assets/.../Base".
// The base (itself possibly derived) is loaded and this object's content is
// merged into it: own properties replace the base's; a component matches the
// base component of the same type and the same index among components of
// that type, and its fields are merged (records member by member, arrays and
// other values replaced); unmatched components are appended. Children match
// by name and index among same-named siblings, recursively; unmatched
// children are appended. References keep meaning paths from the template
// root. Error paths name places in the merged object.
//
// Errors. Every problem logs ONE error line "<file>: <path>: <problem>",
// where <file> is the file as given (files under the assets root appear as
// "assets/<relative path>") and <path> is JSON-ish: "objects[0].children[1]
// .components[2].speedMax". Then:
//   The load fails, creating nothing:
//     missing or unreadable file          "<file>: cannot open file"
//     unparsable JSON                     "<file>: invalid JSON at line L, column C: ..."
//     root not an object, no "objects"/"object" of the right kind
//     missing, unloadable or cyclic base  "<file>: object.base: ..."
//   The value keeps its default (the rest loads):
//     wrong type, wrong vector size, unknown enum name, unknown field,
//     dangling reference, referenced object lacking the field's component
//     type, unknown asset, layer out of range.
//   The entry is skipped (the rest loads):
//     unknown component type "...: components[2]: unknown component type \"X\"",
//     component without a type, an object entry that is not a JSON object.

#include <string>

namespace engine {

class Scene;
class SceneManager;
class SceneObject;

// Loads a scene file's objects into `into` (normally a fresh scene that the
// scene manager then runs). `file` is a path, or an asset path starting with
// "Assets/". Returns false when the load failed.
bool LoadSceneFile(const std::string& file, Scene& into);
// Same, from text; `contextName` names it in messages.
bool LoadSceneFromString(const std::string& json, const std::string& contextName, Scene& into);

// Loads a template file's object tree into `into` and returns its root, or
// null when the load failed.
SceneObject* LoadTemplateFile(const std::string& file, Scene& into);
SceneObject* LoadTemplateFromString(const std::string& json, const std::string& contextName, Scene& into);

// Adds a scene built from a file to the build list.
int AddSceneFileToBuildList(SceneManager& manager, const std::string& name, const std::string& file);

} // namespace engine
