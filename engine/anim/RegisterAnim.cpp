/*
 * Binds the Animator type to its string name and attaches three of its methods to it as named
 * operations.
 */
#include "engine/anim/RegisterAnim.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes() {
    TypeRegistry::Register<Animator>("Animator")
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("Rebind", &Animator::Rebind);
}

} // namespace engine
