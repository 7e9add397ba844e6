// Records the person's changes on the panels as command lines, one per
// change, each giving the control the value it shows after the change: the
// lines that, run in order, make the same changes again.
#pragma once

#include <fstream>
#include <string>

namespace remote
{

class MacroRecorder
{
  public:
    // Starts writing to the file (replacing it); false when it cannot be written.
    bool start(const std::string &path);
    void stop();
    bool recording() const { return file_.is_open(); }

    // The operator-action observer: one event of the person's on a control.
    void record(int panel, int control, int event);

  private:
    std::ofstream file_;
};

} // namespace remote
