/*
 * Builds the table of key names and numbers on the first call; later calls return the same static
 * table.
 */
#include "game/aircraft/input/InputKeys.h"

namespace aircraft_input {

const engine::EnumInfo* KeyEnumInfo() {
    static const engine::EnumInfo info = [] {
        engine::EnumInfo i;
        for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
            i.values.emplace_back(engine::KeyName(static_cast<engine::Key>(k)), k);
        return i;
    }();
    return &info;
}

} // namespace aircraft_input
