// What a program offers the modules it loads: a module carries its own copy
// of this library, and where the program offers a structure by name (a
// function of that name that returns it) the copy uses the program's, so
// that the process has one of it.
#ifndef PLATFORM_PROGRAM_OFFER_H
#define PLATFORM_PROGRAM_OFFER_H

namespace platform {

// What the function of that name in the program returns; null when the
// program has none.
void* ProgramOffer(const char* name);

}  // namespace platform

#endif  // PLATFORM_PROGRAM_OFFER_H
