// The file types a file-selection dialog offers, as "Settings (*.cfg);;All
// files (*)" or "*.csv": the extension a name given without one receives;
// and the name a message gives the chosen file.
#pragma once

#include <string>

namespace ui
{

// The extension of the first type offered, with its dot (".cfg"); empty when
// that type takes any name ("*", "*.*").
std::string defaultExtension(const std::string &fileSpec);

// The path with the default extension added when its file name has none.
std::string withDefaultExtension(const std::string &path, const std::string &fileSpec);

// The file's name without its folders, as the status strip names it.
std::string fileName(const std::string &path);

} // namespace ui
