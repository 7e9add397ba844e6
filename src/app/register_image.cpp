#include "src/app/register_image.h"

#include "platform/board/register_bits.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "src/lowlevel.h"

void loadRegister()
{
    AmpRegImage &= ~board::kUnusedBits;
    bit_load_ampreg(AmpRegImage);
}

void loadRegisterWithBit(int bit, bool on)
{
    AmpRegImage = reglayout::withBit(AmpRegImage, bit, on);
    loadRegister();
}
