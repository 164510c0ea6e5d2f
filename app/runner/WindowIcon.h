#pragma once
// The game's window icon, drawn in code like the rest of its art: a jet
// seen from above, climbing out of a dusk-blue roundel.

#include <vector>

namespace aeroduel {

// RGBA pixels of a `size` x `size` icon, rows top first.
std::vector<unsigned char> DrawWindowIcon(int size);

} // namespace aeroduel
