// What a program offers the modules it loads: a module carries its own copy
// of this library, and where the program offers a structure by name (a
// function of that name that returns it) the copy uses the program's, so
// that the process has one of it.
#ifndef PLATFORM_PROGRAM_OFFER_H
#define PLATFORM_PROGRAM_OFFER_H

// The name of the offering function, as text, from its macro.
#define PLATFORM_OFFER_NAME(name) PLATFORM_OFFER_NAME_TEXT(name)
#define PLATFORM_OFFER_NAME_TEXT(name) #name

namespace platform {

// What the function of that name in the program returns; null when the
// program has none.
void* ProgramOffer(const char* name);

// The program's structure of that name where it has one of the same
// layout (a module of another build has another), else the module's own.
template <class T>
T* OfferedOrOwn(const char* name, T& own) {
    auto* offered = static_cast<T*>(ProgramOffer(name));
    return offered != nullptr && offered->layout == own.layout ? offered : &own;
}

}  // namespace platform

#endif  // PLATFORM_PROGRAM_OFFER_H
