#pragma once
// Keys as named enum fields in aircraft data ("W", "LeftControl", "Space").

#include "engine/core/Fields.h"
#include "engine/input/Input.h"

namespace aircraft_input {

// Names of every key, for enum fields.
const engine::EnumInfo* KeyEnumInfo();

inline void KeyField(engine::FieldVisitor& v, const char* name, engine::Key& key) {
    int32_t value = static_cast<int32_t>(key);
    v.Enum(name, value, KeyEnumInfo());
    key = value > 0 && value < static_cast<int32_t>(engine::Key::Count) ? static_cast<engine::Key>(value)
                                                                          : engine::Key::None;
}

} // namespace aircraft_input
