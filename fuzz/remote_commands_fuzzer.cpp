// Feeds arbitrary bytes to the remote interface as clients would send them,
// on the main and register panels (offscreen) connected to the virtual
// board: first as one client's bytes through the line assembler into the
// command processor, line by line; then as the bytes of several clients at
// once over connected sockets, served as the server serves them, each
// client's bytes in pieces the input chooses, and each client closing its
// sending side or its whole connection where the input says, in the middle
// of a line as likely as not. Aborts when an answer is not printable ASCII,
// when an error outside the error list is reported, when an error's text is
// longer than SCPI allows, when a slider ends outside its range or a DAC
// channel holds a code beyond 12 bits, or when a client that closed is never
// let go.
//
// Each input starts from *RST with an empty error queue. Lines naming the
// MMEMory subsystem are skipped (an input whose clients name it is not sent
// over the sockets): they would read and write files anywhere.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <array>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/panels_on_virtual_board.h"
#include "platform/virtual_board/virtual_board.h"
#include "program/link_wiring.h"
#include "remote/client_rotation.h"
#include "remote/command_processor.h"
#include "remote/control_commands.h"
#include "remote/line_assembler.h"
#include "src/app/callback_table.h"
#include "src/app/state.h"
#include "src/link_thread.h"
#include "src/lowlevel.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "ui/toolkit_testing.h"

namespace
{

constexpr int kDacChannels = 16;
constexpr int kMaxDacCode = 4095;
constexpr size_t kClients = 3;
// Event-loop passes after the last close within which every client must be let go.
constexpr int kMostPassesToFinish = 200000;

[[noreturn]] void violated(const std::string &what, std::string_view line)
{
    std::fprintf(stderr, "remote_commands_fuzzer: %s after line \"%.*s\"\n", what.c_str(),
                 static_cast<int>(std::min<size_t>(line.size(), 200)), line.data());
    std::abort();
}

bool printable(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool namesFiles(std::string_view line)
{
    std::string upper(line);
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("MMEM") != std::string::npos;
}

// Start-up as far as the remote interface needs it: the panels with the
// program's callbacks, the virtual board opened and its DACs set up.
void startProgram()
{
    static QTemporaryDir scratch;
    std::filesystem::current_path(scratch.path().toStdString());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path());
    ui::testing::setMessageHandler([](const std::string &, const std::string &) {});
    ui::testing::setDelayHandler([](double) {});
    enableOwnVirtualBoard();
    registerProgramCallbacks();
    PANELMAIN = ui::loadPanel(0, "main.uir", uir::PANELMAIN);
    PANEL3WIRE = ui::loadPanel(0, "main.uir", uir::PANEL3WIRE);
    if (PANELMAIN <= 0 || PANEL3WIRE <= 0 || init_usb() != 1) {
        std::fprintf(stderr, "remote_commands_fuzzer: the panels or the virtual board did not start\n");
        std::exit(1);
    }
    dac_write(15, 0, 1);
}

void checkErrors(remote::ErrorQueue &errors, std::string_view line)
{
    while (errors.count() > 0) {
        const remote::ScpiError error = errors.next();
        if (!remote::isListedError(error.code))
            violated("error " + std::to_string(error.code) + " is not in the error list", line);
        if (error.text.size() > remote::kMaxErrorTextLength || !printable(error.text))
            violated("error text \"" + error.text + "\" is too long or not printable", line);
    }
}

void checkSliders(std::string_view line)
{
    for (const remote::ControlCommand &c : remote::controlCommands()) {
        if (c.setting != remote::Setting::Slider)
            continue;
        double value = 0.0;
        double minimum = 0.0;
        double maximum = 0.0;
        ui::getCtrlVal(*c.panel, c.control, &value);
        ui::getCtrlAttribute(*c.panel, c.control, ui::ATTR_MIN_VALUE, &minimum);
        ui::getCtrlAttribute(*c.panel, c.control, ui::ATTR_MAX_VALUE, &maximum);
        if (!(value >= minimum && value <= maximum) || std::signbit(value) != (value < 0.0))
            violated(c.header + " holds " + std::to_string(value) + " outside " + std::to_string(minimum) +
                         " .. " + std::to_string(maximum) + " or negative zero",
                     line);
    }
}

void checkBoard(std::string_view line)
{
    usblink::settle();
    for (int channel = 0; channel < kDacChannels; ++channel) {
        const int code = vboard::board().dacCode(channel);
        if (code < 0 || code > kMaxDacCode)
            violated("DAC channel " + std::to_string(channel) + " holds " + std::to_string(code), line);
    }
}

void runLine(remote::CommandProcessor &processor, const remote::LineAssembler::Piece &piece)
{
    if (piece.overrun) {
        processor.report(remote::inputBufferOverrun());
    } else if (!namesFiles(piece.line)) {
        const remote::LineResult result = processor.execute(piece.line);
        if (result.answer && !printable(*result.answer))
            violated("answer \"" + *result.answer + "\" is not printable ASCII", piece.line);
    }
    checkErrors(processor.errors(), piece.line);
    checkSliders(piece.line);
    checkBoard(piece.line);
}

// One step of the input for the clients: a client sends the next bytes, or
// closes its sending side or its whole connection.
struct Step {
    enum class Kind { Send, HalfClose, Close };
    Kind kind = Kind::Send;
    size_t client = 0;
    std::string_view bytes;
    size_t used = 1; // bytes of the input the step takes
};

Step stepAt(std::string_view input)
{
    const auto choice = static_cast<unsigned char>(input[0]);
    Step step;
    step.client = choice % kClients;
    switch (choice / kClients % 4) {
    case 0:
        step.kind = Step::Kind::HalfClose;
        break;
    case 1:
        step.kind = Step::Kind::Close;
        break;
    default:
        step.bytes = input.substr(1, std::min<size_t>(input.size() - 1, choice / 12 + 1));
        step.used += step.bytes.size();
    }
    return step;
}

std::vector<Step> stepsOf(std::string_view input)
{
    std::vector<Step> steps;
    for (size_t at = 0; at < input.size(); at += steps.back().used)
        steps.push_back(stepAt(input.substr(at)));
    return steps;
}

bool clientsNameFiles(const std::vector<Step> &steps)
{
    std::array<std::string, kClients> streams;
    for (const Step &step : steps)
        streams[step.client] += step.bytes;
    return std::any_of(streams.begin(), streams.end(),
                       [](const std::string &bytes) { return namesFiles(bytes); });
}

// The client ends of connected sockets, the rotation serving the other ends
// as the server serves its clients.
class Clients
{
  public:
    explicit Clients(std::shared_ptr<remote::InstrumentStatus> status)
        : rotation_(
              {}, remote::SettingsFolder::workingDirectory(), [](size_t) {}, std::move(status))
    {
        for (int &end : ends_) {
            int pair[2];
            if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
                violated("no socket pair", "");
            end = pair[0];
            rotation_.serve(pair[1]);
        }
    }
    ~Clients()
    {
        for (const int end : ends_)
            if (end >= 0)
                ::close(end);
    }
    Clients(const Clients &) = delete;
    Clients &operator=(const Clients &) = delete;

    void take(const Step &step)
    {
        const int end = ends_[step.client];
        if (end >= 0 && step.kind == Step::Kind::Send && !halfClosed_[step.client])
            ::send(end, step.bytes.data(), step.bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (end >= 0 && step.kind == Step::Kind::HalfClose) {
            ::shutdown(end, SHUT_WR);
            halfClosed_[step.client] = true;
        }
        if (end >= 0 && step.kind == Step::Kind::Close) {
            ::close(end);
            ends_[step.client] = -1;
        }
        QCoreApplication::processEvents();
    }

    // Every client closes its sending side; each must be let go once its
    // lines have run and its answers are read.
    void finish(std::string_view input)
    {
        for (const int end : ends_)
            if (end >= 0)
                ::shutdown(end, SHUT_WR);
        for (int pass = 0; rotation_.count() > 0; ++pass) {
            if (pass == kMostPassesToFinish)
                violated("a client that closed was never let go", input);
            QCoreApplication::processEvents();
            readAnswers(input);
        }
    }

    void readAnswers(std::string_view input)
    {
        for (const int end : ends_) {
            char bytes[4096];
            ssize_t got = 0;
            while (end >= 0 && (got = ::recv(end, bytes, sizeof bytes, MSG_DONTWAIT)) > 0)
                for (const char c : std::string_view(bytes, static_cast<size_t>(got)))
                    if (c != '\n' && (c < 0x20 || c > 0x7E))
                        violated("an answer byte is not printable ASCII", input);
        }
    }

  private:
    remote::ClientRotation rotation_;
    std::array<int, kClients> ends_{};
    std::array<bool, kClients> halfClosed_{};
};

void runClients(std::string_view input)
{
    const std::vector<Step> steps = stepsOf(input);
    if (clientsNameFiles(steps))
        return;
    auto status = std::make_shared<remote::InstrumentStatus>();
    {
        Clients clients(status);
        for (const Step &step : steps) {
            clients.take(step);
            clients.readAnswers(input);
        }
        clients.finish(input);
    }
    checkErrors(status->errors(), input);
    checkSliders(input);
    checkBoard(input);
}

} // namespace

// Qt keeps caches (fonts, glyphs) that it allocates on first use and never
// frees; LeakSanitizer would report them after the input that drew first.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libQt6Widgets.so\nleak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication application(*argc, *argv);
    connectLinkToToolkit();
    startProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    remote::CommandProcessor processor;
    remote::LineAssembler assembler;
    processor.execute("*RST");
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    for (const remote::LineAssembler::Piece &piece : assembler.feed(bytes))
        runLine(processor, piece);
    processor.execute("*RST");
    runClients(bytes);
    usblink::settle();
    vboard::board().clearHistory();
    return 0;
}
