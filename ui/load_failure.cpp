#include "ui/load_failure.h"

#include "ui/toolkit_testing.h"

namespace ui
{
namespace
{

int failingResource = -1;

} // namespace

bool loadFailsFor(int resource)
{
    return failingResource >= 0 && resource == failingResource;
}

void clearLoadFailure()
{
    failingResource = -1;
}

void testing::failLoadOfResource(int resource)
{
    failingResource = resource;
}

} // namespace ui
