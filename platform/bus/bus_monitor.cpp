#include "platform/bus/bus_monitor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/bus/bus_decoder.h"
#include "platform/bus/transaction_log.h"
#include "platform/bus/vcd_trace.h"

namespace bus
{
namespace
{

class SilentMonitor final : public Monitor
{
  public:
    void opened(const std::string &) override {}
    void closed() override {}
    void bitModeSet(uint8_t) override {}
    void written(const uint8_t *, uint32_t) override {}
    void pinsRead(uint8_t) override {}
};

class RecordingMonitor final : public Monitor
{
  public:
    RecordingMonitor(std::FILE *log, std::FILE *vcd)
    {
        if (log) {
            log_ = std::make_unique<TransactionLog>(log);
            log_->runStarted();
        }
        if (vcd)
            vcd_ = std::make_unique<VcdTrace>(vcd);
        decoder_ = std::make_unique<BusDecoder>(log_ ? static_cast<BusListener &>(*log_) : silent_);
    }

    // The log of a run that ends with a board open ends with its closing.
    ~RecordingMonitor() override
    {
        if (boardOpen_)
            closed();
    }

    void opened(const std::string &description) override
    {
        decoder_->reset();
        outputMask_ = 0;
        levels_ = 0xFF;
        boardOpen_ = true;
        if (log_)
            log_->opened(description);
    }

    void closed() override
    {
        boardOpen_ = false;
        if (log_)
            log_->closed();
    }

    void bitModeSet(uint8_t mask) override { outputMask_ = mask; }

    void written(const uint8_t *bytes, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i) {
            levels_ = static_cast<uint8_t>((bytes[i] & outputMask_) | (levels_ & ~outputMask_));
            decoder_->feed(levels_);
            if (vcd_)
                vcd_->step(levels_);
        }
    }

    void pinsRead(uint8_t pins) override
    {
        if (log_)
            log_->sampled(pins, decoder_->adcResultPhase());
        levels_ = static_cast<uint8_t>((levels_ & outputMask_) | (pins & ~outputMask_));
        if (vcd_)
            vcd_->change(levels_);
    }

  private:
    BusListener silent_;
    std::unique_ptr<TransactionLog> log_;
    std::unique_ptr<VcdTrace> vcd_;
    std::unique_ptr<BusDecoder> decoder_;
    uint8_t outputMask_ = 0;
    uint8_t levels_ = 0xFF;
    bool boardOpen_ = false;
};

// The file opened in the given mode; a file that cannot be opened is
// reported in one line and the program runs on without it.
std::FILE *openFile(const MonitorFile &file, const char *mode, const char *what)
{
    if (file.path.empty())
        return nullptr;
    std::FILE *opened = std::fopen(file.path.c_str(), mode);
    if (!opened)
        std::fprintf(stderr, "vorx-control: no %s: cannot write %s=%s: %s\n", what, file.toldAs.c_str(),
                     file.path.c_str(), std::strerror(errno));
    return opened;
}

std::unique_ptr<Monitor> monitorWriting(const MonitorFiles &files)
{
    std::FILE *log = openFile(files.log, "a", "bus log");
    std::FILE *vcd = openFile(files.trace, "w", "bus trace");
    if (!log && !vcd)
        return std::make_unique<SilentMonitor>();
    return std::make_unique<RecordingMonitor>(log, vcd);
}

MonitorFiles &configured()
{
    static MonitorFiles files;
    return files;
}

std::unique_ptr<Monitor> &instance()
{
    static std::unique_ptr<Monitor> current;
    return current;
}

} // namespace

void configureMonitor(MonitorFiles files)
{
    instance().reset();
    configured() = std::move(files);
}

Monitor &monitor()
{
    if (!instance())
        instance() = monitorWriting(configured());
    return *instance();
}

std::unique_ptr<Monitor> recordingMonitor(std::FILE *log, std::FILE *vcd)
{
    return std::make_unique<RecordingMonitor>(log, vcd);
}

} // namespace bus
