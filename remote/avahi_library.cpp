#include "remote/avahi_library.h"

#include <dlfcn.h>
#include <optional>

namespace remote
{
namespace
{

constexpr const char *kLibraryName = "libavahi-client.so.3";

struct Opening {
    std::optional<AvahiLibrary> library;
    std::string problem;
};

// The handle stays open for the program's life: the announcer's callbacks
// live in it until exit.
Opening open()
{
    void *handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return {std::nullopt, ::dlerror()};
    AvahiLibrary library{};
#define VORX_AVAHI_RESOLVE(name)                                                                             \
    library.name = reinterpret_cast<decltype(library.name)>(::dlsym(handle, #name));                         \
    if (!library.name)                                                                                       \
        return {std::nullopt, std::string(kLibraryName) + " lacks " #name};
    VORX_AVAHI_FUNCTIONS(VORX_AVAHI_RESOLVE)
#undef VORX_AVAHI_RESOLVE
    return {library, {}};
}

} // namespace

const AvahiLibrary *avahiLibrary(std::string *problem)
{
    static const Opening opening = open();
    if (!opening.library)
        *problem = opening.problem;
    return opening.library ? &*opening.library : nullptr;
}

} // namespace remote
