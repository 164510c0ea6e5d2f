#pragma once
// Editor-style dump: writes objects back in the scene file format
// (SceneFile.h), so that loading a dump reproduces what was dumped. Used by
// tests and for debugging.
//
// References to objects inside the dumped tree are written {"ref": path};
// to template roots {"template": asset path}; assets by their AssetPath.
// References that cannot be named (objects elsewhere, assets without a path)
// are written null. A component reference names its object, so it reloads
// as the first component of the field's type on that object.

#include <string>

namespace engine {

class Scene;
class SceneObject;

// {"object": {...}}: a template file with paths relative to `root`.
std::string DumpObject(const SceneObject* root);
// {"objects": [...]}: the scene's live root objects.
std::string DumpScene(const Scene& scene);

} // namespace engine
