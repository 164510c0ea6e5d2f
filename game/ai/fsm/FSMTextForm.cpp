#include "game/ai/fsm/FSMTextForm.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

std::string FSMClassName(const std::type_info& type) {
    std::string name = type.name();
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled) name = demangled.get();
#endif
    // Drop qualifiers ("ns::", "(anonymous namespace)::") in front of the
    // class name itself, but leave template arguments as they are.
    size_t end = name.find('<');
    if (end == std::string::npos) end = name.size();
    size_t cut = name.rfind("::", end);
    if (cut != std::string::npos) name.erase(0, cut + 2);
    return name;
}
