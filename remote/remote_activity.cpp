/*
 * Words the number of served clients and posts it as a note on the main panel; just a count of one
 * takes the singular.
 */
#include "remote/remote_activity.h"

#include "src/app/state.h"
#include "ui/toolkit.h"

namespace remote
{

std::string remoteActivityText(size_t clients)
{
    if (clients == 0)
        return "Remote: no clients";
    return "Remote: " + std::to_string(clients) + (clients == 1 ? " client" : " clients");
}

void showRemoteActivity(size_t clients)
{
    ui::setPanelStatusNote(PANELMAIN, "remote", remoteActivityText(clients));
}

} // namespace remote
