// What of a settings file is read: at most kMaxSettingsBytes from its start,
// read at once into memory, so that restoring any file (one endless token, a
// sparse file of gigabytes, a FIFO or device put in its place) costs no more
// time and memory than a file of that size. A complete file of 24 lines is
// well under a kilobyte; whatever lies beyond the bound is as if the file
// ended there.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

class SettingsInput
{
  public:
    // Only a regular file holds settings. Anything else (a directory, a
    // device, a FIFO with no writer) is treated as missing, and opening it
    // never blocks.
    explicit SettingsInput(const std::string &path);
    // The same from a file already open for reading, from its start; the
    // descriptor stays open.
    explicit SettingsInput(int fd);
    ~SettingsInput();
    SettingsInput(const SettingsInput &) = delete;
    SettingsInput &operator=(const SettingsInput &) = delete;

    // The text read, for the token reader; nullptr when the file could not
    // be opened or read.
    std::FILE *file() const { return file_; }

  private:
    void takeFrom(int fd);

    std::string text_;
    std::FILE *file_ = nullptr;
};
