// A panel resource whose load is made to fail (tests of the start-up).
#pragma once

namespace ui
{

bool loadFailsFor(int resource);
void clearLoadFailure();

} // namespace ui
