// Structures a program offers its modules by name.
#include "platform/program_offer.h"

#include <dlfcn.h>

namespace platform {

void* ProgramOffer(const char* name) {
    using Offer = void* (*)();
    const auto offer = reinterpret_cast<Offer>(::dlsym(RTLD_DEFAULT, name));
    return offer != nullptr ? offer() : nullptr;
}

}  // namespace platform
