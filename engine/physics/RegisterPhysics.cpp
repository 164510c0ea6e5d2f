/*
 * Ties each physics component class to a fixed text name in the type registry. The names must
 * match those used in existing scene files, so renaming one here would break loading them.
 */
#include "engine/physics/RegisterPhysics.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Rigidbody>("Rigidbody");
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<HeightfieldCollider>("HeightfieldCollider");
}

} // namespace engine
