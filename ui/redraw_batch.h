// The toolkit's side of redraw batches (toolkit.h): a modal loop inside a
// batch (a box a callback opens) redraws what the batch holds first, and
// redraws at once while it runs.
#pragma once

#include "ui/toolkit.h"

namespace ui
{

class RedrawPause
{
  public:
    RedrawPause();
    ~RedrawPause();
    RedrawPause(const RedrawPause &) = delete;
    RedrawPause &operator=(const RedrawPause &) = delete;

  private:
    int depth_;
};

} // namespace ui
