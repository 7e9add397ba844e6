// A file the bus monitor writes as it goes (the transaction log, the VCD
// trace). The first write that fails (a full disk, a file-size limit, a
// write error) is reported once on standard error and the file is closed:
// the program goes on without it.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace bus
{

class OutputFile
{
  public:
    // Takes file over; what names the file in the report ("bus log").
    OutputFile(std::FILE *file, const char *what) : file_(file), what_(what) {}
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    void print(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void vprint(const char *format, std::va_list args);
    // Hands what was printed to the file.
    void flush();
    bool isOpen() const { return file_ != nullptr; }

  private:
    void fail(int error);

    std::FILE *file_;
    const char *what_;
};

} // namespace bus
