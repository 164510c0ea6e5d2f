// libFuzzer entry point: see fuzz/FuzzTargets.h.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return aeroduel::fuzz::PreferencesFile(data, size);
}
