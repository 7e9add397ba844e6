// The backend of real FTDI chips, through libftdi1.
#pragma once

#include "platform/d2xx/backend.h"

namespace d2xx
{

Backend &libftdiBackend();

} // namespace d2xx
