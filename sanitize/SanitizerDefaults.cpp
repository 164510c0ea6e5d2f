// Linked into every executable of a sanitizer build (tests, the game, the
// fuzz targets), so that a direct run behaves as the test suite does.
//
// The GL driver (Mesa) loads and unloads its own modules; a leak it makes is
// reported after the module is gone, with no name to suppress it by. Keeping
// every module loaded until exit lets the suppressions name the driver's
// modules, and only those.

#include <dlfcn.h>

extern "C" {

// The suppressions of sanitize/lsan.supp, built in (see CMakeLists.txt).
const char* __lsan_default_suppressions() {
    return
#include "sanitize/lsan.supp.inc"
        ;
}

// The driver's shader compiler frees with free() what it allocated with
// operator new; these runtimes cannot suppress that by module, so the
// mismatch check is off. Everything else stops the run at its first report.
const char* __asan_default_options() { return "alloc_dealloc_mismatch=0:detect_leaks=1:abort_on_error=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Modules stay loaded so that their frames keep their names in leak reports.
int dlclose(void*) { return 0; }

} // extern "C"
