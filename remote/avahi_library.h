// libavahi-client, opened when the program first announces itself: a copy
// that announces nothing (no --remote, a port on loopback, --no-announce)
// never maps it, nor libavahi-common, which start-up would otherwise load
// and relocate. The calls keep the library's own names and types.
#pragma once

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <string>

namespace remote
{

#define VORX_AVAHI_FUNCTIONS(F)                                                                              \
    F(avahi_alternative_service_name)                                                                        \
    F(avahi_client_errno)                                                                                    \
    F(avahi_client_free)                                                                                     \
    F(avahi_client_get_state)                                                                                \
    F(avahi_client_new)                                                                                      \
    F(avahi_entry_group_add_service_strlst)                                                                  \
    F(avahi_entry_group_commit)                                                                              \
    F(avahi_entry_group_free)                                                                                \
    F(avahi_entry_group_get_client)                                                                          \
    F(avahi_entry_group_is_empty)                                                                            \
    F(avahi_entry_group_new)                                                                                 \
    F(avahi_entry_group_reset)                                                                               \
    F(avahi_free)                                                                                            \
    F(avahi_strerror)                                                                                        \
    F(avahi_string_list_free)                                                                                \
    F(avahi_string_list_new_from_array)

struct AvahiLibrary {
#define VORX_AVAHI_POINTER(name) decltype(&::name) name;
    VORX_AVAHI_FUNCTIONS(VORX_AVAHI_POINTER)
#undef VORX_AVAHI_POINTER
};

// The library, opened on the first call; nullptr when it cannot be, with the
// reason in *problem (the same reason on every later call).
const AvahiLibrary *avahiLibrary(std::string *problem);

} // namespace remote
