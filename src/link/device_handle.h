// The value of a board handle that stands for "no device": all bits set.
#pragma once

#include <cstdint>

#include "platform/d2xx/ftd2xx.h"

inline FT_HANDLE const kNoDevice = reinterpret_cast<FT_HANDLE>(~uintptr_t{0});
