#pragma once
// How the state machine names its objects in log messages and in the
// current-state read-out: by their class name alone ("FSMTransition",
// "AIFighterPatrolState"), without any namespace qualifier.

#include <string>
#include <typeinfo>

// The unqualified class name of a dynamic type.
std::string FSMClassName(const std::type_info& type);

// Text for an object that is missing, where a message must still name it.
inline constexpr const char* FSM_NULL_TEXT = "null";
