// The remote interface in the main panel's status strip: a note of how many
// clients are served, beside the connection's words and any other note.
#pragma once

#include <cstddef>
#include <string>

namespace remote
{

// "Remote: no clients", "Remote: 1 client", "Remote: 2 clients".
std::string remoteActivityText(size_t clients);
void showRemoteActivity(size_t clients);

} // namespace remote
