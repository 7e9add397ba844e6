#include "src/app/register_image.h"

#include "platform/board/register_bits.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "src/lowlevel.h"

namespace
{

std::optional<unsigned> LoadedRegister;

} // namespace

void loadRegister()
{
    AmpRegImage &= ~board::kUnusedBits;
    bit_load_ampreg(AmpRegImage);
    LoadedRegister = AmpRegImage;
}

void loadRegisterWithBit(int bit, bool on)
{
    AmpRegImage = reglayout::withBit(AmpRegImage, bit, on);
    loadRegister();
}

std::optional<unsigned> loadedRegister()
{
    return LoadedRegister;
}

void resetRegisterImage()
{
    LoadedRegister.reset();
}
