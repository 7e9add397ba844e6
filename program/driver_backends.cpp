#include "program/driver_backends.h"

#include "platform/d2xx/backend.h"
#include "platform/d2xx/libftdi_backend.h"
#include "platform/virtual_board/virtual_board.h"

void registerDriverBackends()
{
    d2xx::addBackend(d2xx::libftdiBackend());
    d2xx::addBackend(vboard::backend());
}
