// The remote interface's text handling without panels: lines into units,
// headers against the table's patterns, parameters into values, bytes into
// lines, the error queue and the listening address.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "remote/error_queue.h"
#include "remote/header_pattern.h"
#include "remote/instrument_status.h"
#include "remote/line_assembler.h"
#include "remote/listen_address.h"
#include "remote/parameter_values.h"
#include "remote/program_message.h"
#include "src/app/program_options.h"

namespace remote
{
namespace
{

using Kind = Parameter::Kind;

TEST(ProgramMessage, SplitsUnitsHeadersAndParameters)
{
    ScpiError error;
    const auto units = parseProgramMessage("*idn?; :syst:err?;TAP1 -1.5e-1 , on,'it''s'", &error);
    ASSERT_TRUE(units);
    ASSERT_EQ(units->size(), 3u);
    EXPECT_TRUE((*units)[0].common);
    EXPECT_TRUE((*units)[0].query);
    EXPECT_EQ((*units)[0].nodes, std::vector<std::string>({"IDN"}));
    EXPECT_TRUE((*units)[1].absolute);
    EXPECT_EQ((*units)[1].nodes, std::vector<std::string>({"SYST", "ERR"}));
    const ProgramUnit &tap = (*units)[2];
    EXPECT_FALSE(tap.query);
    ASSERT_EQ(tap.parameters.size(), 3u);
    EXPECT_EQ(tap.parameters[0].kind, Kind::Number);
    EXPECT_DOUBLE_EQ(tap.parameters[0].number, -0.15);
    EXPECT_EQ(tap.parameters[1].kind, Kind::Word);
    EXPECT_EQ(tap.parameters[1].text, "ON");
    EXPECT_EQ(tap.parameters[2].kind, Kind::Text);
    EXPECT_EQ(tap.parameters[2].text, "it's");
}

TEST(ProgramMessage, AnEmptyLineHasNoUnits)
{
    ScpiError error;
    const auto units = parseProgramMessage("  \t ", &error);
    ASSERT_TRUE(units);
    EXPECT_TRUE(units->empty());
}

TEST(ProgramMessage, RefusesMalformedLinesWithTheirStandardCode)
{
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"TAP1 0.1\x01", -101},             // a control character
        {"TAP1 \xC3\xA9", -101},            // bytes beyond ASCII
        {"5 TAP1", -102},                   // no header
        {"TAP1 0.1 0.2", -102},             // parameters without a comma
        {"TAP1 #212AB", -102},              // block data is not taken
        {"TAP1 #H", -120},                  // a radix without digits
        {"TAP1 #B102", -120},               // a digit beyond the radix
        {"TAP1 #Q17.5", -120},              // non-decimal numbers are whole
        {"TAP1 #HFFV", -120},               // and take no suffix
        {"TAP1=0.1", -111},                 // no separator after the header
        {"ABCDEFGHIJKLM 1", -112},          // a mnemonic of 13 characters
        {"TAP1 1.2.3", -120},               // not a number
        {"TAP1 0.1#", -120},                // neither a number nor a suffix
        {"TAP1 0.1V2X", -131},              // a suffix with letters after its exponent
        {"TAP1 1 V/", -131},                // a suffix ending in a separator
        {"TAP1 1 MILLIVOLTSXYZ", -134},     // a suffix of 13 characters
        {"TAP1 1e", -120},                  // an exponent without digits
        {"TAP1 1e999", -120},               // beyond a double
        {"MMEM:LOAD \"settings.cfg", -150}, // an unterminated string
    };
    for (const auto &c : cases) {
        ScpiError error;
        EXPECT_FALSE(parseProgramMessage(c.line, &error)) << c.line;
        EXPECT_EQ(error.code, c.code) << c.line;
    }
}

TEST(ProgramMessage, NonDecimalNumbersAreTakenWhereverANumberIs)
{
    const struct {
        const char *line;
        double number;
    } cases[] = {
        {"*ESE #H012F7239", 0x012F7239},
        {"*ESE #hff", 255},
        {"*ESE #Q17", 15},
        {"*ESE #b101", 5},
        {"*ESE #H0", 0},
    };
    for (const auto &c : cases) {
        ScpiError error;
        const auto units = parseProgramMessage(c.line, &error);
        ASSERT_TRUE(units) << c.line << ": " << formatError(error);
        const Parameter &parameter = (*units)[0].parameters.at(0);
        EXPECT_EQ(parameter.kind, Parameter::Kind::Number) << c.line;
        EXPECT_EQ(parameter.number, c.number) << c.line;
        EXPECT_EQ(parameter.suffix, "") << c.line;
    }
    ScpiError error;
    const auto listed = parseProgramMessage("SKEW:DATA #B0 , #H1F;*SRE #Q7", &error);
    ASSERT_TRUE(listed) << formatError(error);
    EXPECT_EQ((*listed)[0].parameters.at(1).number, 31);
    EXPECT_EQ((*listed)[1].parameters.at(0).number, 7);
}

TEST(ProgramMessage, ANumberKeepsItsUnitSuffixWithOrWithoutSpaceBetween)
{
    const struct {
        const char *line;
        double number;
        const char *suffix;
    } cases[] = {
        {"TAP1 0.1", 0.1, ""},
        {"TAP1 0.1V", 0.1, "V"},
        {"TAP1 -2 mv", -2.0, "MV"},
        {"TAP1 1e3kv", 1e3, "KV"},
        {"TAP1 1 V/S", 1.0, "V/S"},
        {"TAP1 1 M.S-2", 1.0, "M.S-2"},
        {"REG #H7f7F7fff", 0x7F7F7FFF, ""},
        {"REG #h0", 0.0, ""},
    };
    for (const auto &c : cases) {
        ScpiError error;
        const auto units = parseProgramMessage(c.line, &error);
        ASSERT_TRUE(units) << c.line << ": " << formatError(error);
        const Parameter &parameter = (*units)[0].parameters.at(0);
        EXPECT_EQ(parameter.number, c.number) << c.line;
        EXPECT_EQ(parameter.suffix, c.suffix) << c.line;
    }
}

TEST(HeaderPattern, MatchesShortAndLongFormsOptionalNodesAndSuffixes)
{
    const struct {
        const char *header;
        std::vector<std::string> nodes;
        bool common;
        bool matches;
    } cases[] = {
        {"SYSTem:ERRor[:NEXT]", {"SYST", "ERR"}, false, true},
        {"SYSTem:ERRor[:NEXT]", {"SYSTEM", "ERROR", "NEXT"}, false, true},
        {"SYSTem:ERRor[:NEXT]", {"SYSTE", "ERR"}, false, false}, // neither form
        {"SYSTem:ERRor[:NEXT]", {"SYST"}, false, false},
        {"TAP1:INVert", {"TAP", "INV"}, false, true}, // suffix 1 may be left out
        {"TAP2:INVert", {"TAP2", "INVERT"}, false, true},
        {"TAP2:INVert", {"TAP", "INV"}, false, false},
        {"REGister:BIT0", {"REG", "BIT0"}, false, true},
        {"REGister:BIT0", {"REG", "BIT"}, false, false},
        {"DATA:VTH", {"DATA", "VTH1"}, false, false}, // no suffix taken
        {"*IDN", {"IDN"}, true, true},
        {"*IDN", {"IDN"}, false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeaderPattern(c.header).matches(c.nodes, c.common), c.matches) << c.header;
    EXPECT_TRUE(HeaderPattern("TAP1").matches({"TAP7"}, false, true));
}

std::vector<Parameter> number(double value, const char *suffix = "")
{
    return {{Kind::Number, value, {}, suffix}};
}
std::vector<Parameter> word(const char *text)
{
    return {{Kind::Word, 0.0, text, {}}};
}

TEST(ParameterValues, NumbersAreRefusedOutsideTheRangeNotClamped)
{
    const Limits tap{0.0, 0.375, 0.02};
    const Limits vth{-2.0, 0.0, -1.1};
    EXPECT_EQ(std::get<double>(numberWithin(number(0.375), tap)), 0.375);
    EXPECT_EQ(std::get<ScpiError>(numberWithin(number(0.3751), tap)).code, -222);
    EXPECT_EQ(std::get<ScpiError>(numberWithin(number(-1e-9), tap)).code, -222);
    EXPECT_EQ(std::get<double>(numberWithin(word("MAX"), vth)), 0.0);
    EXPECT_EQ(std::get<double>(numberWithin(word("MINIMUM"), vth)), -2.0);
    EXPECT_EQ(std::get<double>(numberWithin(word("DEF"), vth)), -1.1);
    EXPECT_EQ(std::get<ScpiError>(numberWithin(word("DEF"), Limits{0.0, 0.1, 0.168})).code, -222);
    EXPECT_EQ(std::get<ScpiError>(numberWithin(word("MID"), vth)).code, -224);
    EXPECT_EQ(std::get<ScpiError>(numberWithin({{Kind::Text, 0.0, "1", {}}}, tap)).code, -104);
    EXPECT_EQ(std::get<ScpiError>(numberWithin({}, tap)).code, -109);
    EXPECT_EQ(std::get<ScpiError>(numberWithin({number(0.1)[0], number(0.2)[0]}, tap)).code, -108);
    EXPECT_EQ(std::get<ScpiError>(numberWithin(number(0.1, "V"), tap)).code, -138);
}

TEST(ParameterValues, NegativeZeroBecomesZero)
{
    for (const Limits limits : {Limits{0.0, 0.375, 0.0}, Limits{-2.0, 0.0, -1.1}}) {
        const double value = std::get<double>(numberWithin(number(-0.0), limits));
        EXPECT_EQ(value, 0.0);
        EXPECT_FALSE(std::signbit(value));
    }
}

TEST(ParameterValues, AQueryNamesALimitByWordOnly)
{
    const Limits vth{-2.0, 0.0, -1.1};
    EXPECT_EQ(std::get<double>(namedLimit(word("MIN"), vth)), -2.0);
    EXPECT_EQ(std::get<double>(namedLimit(word("MAXIMUM"), vth)), 0.0);
    EXPECT_EQ(std::get<double>(namedLimit(word("DEFAULT"), vth)), -1.1);
    EXPECT_EQ(std::get<ScpiError>(namedLimit(word("DEFA"), vth)).code, -224);
    EXPECT_EQ(std::get<ScpiError>(namedLimit(number(1.0), vth)).code, -104);
    EXPECT_EQ(std::get<ScpiError>(namedLimit({word("MIN")[0], word("MAX")[0]}, vth)).code, -108);
}

TEST(ParameterValues, IntegersAreRoundedBeforeTheRangeIsChecked)
{
    const struct {
        double given;
        int expected; // or the error's code when negative
    } cases[] = {{0.0, 0}, {254.6, 255}, {255.4, 255}, {255.5, -222}, {-0.4, 0}, {-0.5, -222}, {1e300, -222}};
    for (const auto &c : cases) {
        const auto result = integerWithin(number(c.given), 0, 255);
        if (c.expected >= 0)
            EXPECT_EQ(std::get<int>(result), c.expected) << c.given;
        else
            EXPECT_EQ(std::get<ScpiError>(result).code, c.expected) << c.given;
    }
    EXPECT_EQ(std::get<ScpiError>(integerWithin(word("MAX"), 0, 255)).code, -104);
    EXPECT_EQ(std::get<ScpiError>(integerWithin(number(1.0, "V"), 0, 255)).code, -138);
}

TEST(ParameterValues, BooleansTakeOnOffTheCommandsWordsAndRoundedNumbers)
{
    const std::vector<NamedValue> polarity = {{"PARallel", 1}, {"OPPosite", 0}};
    const struct {
        double given;
        int state;
    } numbers[] = {{0.0, 0},  {-0.0, 0}, {0.49, 0}, {-0.49, 0}, {0.5, 1},
                   {-0.5, 1}, {1.0, 1},  {2.0, 1},  {-7.0, 1}};
    for (const auto &n : numbers)
        EXPECT_EQ(std::get<int>(booleanOrWord(number(n.given))), n.state) << n.given;
    EXPECT_EQ(std::get<int>(booleanOrWord(word("OFF"))), 0);
    EXPECT_EQ(std::get<int>(booleanOrWord(word("PAR"), polarity)), 1);
    EXPECT_EQ(std::get<int>(booleanOrWord(word("OPPOSITE"), polarity)), 0);
    EXPECT_EQ(std::get<ScpiError>(booleanOrWord(word("PAR"))).code, -224);
    EXPECT_EQ(std::get<ScpiError>(booleanOrWord({{Kind::Text, 0.0, "ON", {}}})).code, -104);
    EXPECT_EQ(std::get<ScpiError>(booleanOrWord(number(1.0, "V"))).code, -138);
}

TEST(ParameterValues, NumbersAreAnsweredInTheShortestExactForm)
{
    EXPECT_EQ(formatNumber(0.3), "0.3");
    EXPECT_EQ(formatNumber(-1.1), "-1.1");
    EXPECT_EQ(formatNumber(0.1574468085106383), "0.1574468085106383");
    EXPECT_EQ(formatNumber(2.0), "2");
}

TEST(LineAssembler, CutsLinesAndDropsTheCarriageReturn)
{
    LineAssembler lines;
    EXPECT_TRUE(lines.feed("TAP1 0.").empty());
    const auto pieces = lines.feed("1\r\n*IDN?\n\n");
    EXPECT_EQ(pieces,
              (std::vector<LineAssembler::Piece>{{"TAP1 0.1", false}, {"*IDN?", false}, {"", false}}));
}

TEST(LineAssembler, AnOverlongLineBecomesOneOverrunAndTheNextLineIsWhole)
{
    LineAssembler lines;
    const std::string longest(LineAssembler::kMaxLineLength, 'A');
    EXPECT_EQ(lines.feed(longest + "\n"), (std::vector<LineAssembler::Piece>{{longest, false}}));
    EXPECT_TRUE(lines.feed(longest + "B").empty());
    EXPECT_TRUE(lines.feed(std::string(100000, 'C')).empty());
    EXPECT_EQ(lines.feed("D\n*OPC?\n"), (std::vector<LineAssembler::Piece>{{"", true}, {"*OPC?", false}}));
}

TEST(LineAssembler, TheLimitCountsTheLineWithoutItsCarriageReturn)
{
    LineAssembler lines;
    const std::string longest(LineAssembler::kMaxLineLength, 'A');
    EXPECT_EQ(lines.feed(longest + "\r\n"), (std::vector<LineAssembler::Piece>{{longest, false}}));
    EXPECT_EQ(lines.feed(longest + "\r\r\n"), (std::vector<LineAssembler::Piece>{{"", true}}));
    EXPECT_EQ(lines.feed(longest + "\rB\n"), (std::vector<LineAssembler::Piece>{{"", true}}));
    const std::string endsInReturn = std::string(LineAssembler::kMaxLineLength - 1, 'A') + "\r";
    EXPECT_EQ(lines.feed(endsInReturn + "\r\n"), (std::vector<LineAssembler::Piece>{{endsInReturn, false}}));
}

TEST(LineAssembler, ClearForgetsALineBegun)
{
    LineAssembler lines;
    lines.feed("TAP1 0.3");
    lines.clear();
    EXPECT_EQ(lines.feed("*OPC?\n"), (std::vector<LineAssembler::Piece>{{"*OPC?", false}}));
}

TEST(ErrorQueue, KeepsOrderAndMarksOverflowInTheNewestEntry)
{
    ErrorQueue queue;
    EXPECT_EQ(queue.next().code, 0);
    for (size_t i = 0; i < ErrorQueue::kCapacity + 5; ++i)
        queue.push(undefinedHeader());
    queue.push(dataOutOfRange());
    EXPECT_EQ(queue.count(), ErrorQueue::kCapacity);
    for (size_t i = 0; i + 1 < ErrorQueue::kCapacity; ++i)
        EXPECT_EQ(queue.next().code, -113);
    EXPECT_EQ(queue.next().code, -350);
    EXPECT_EQ(queue.next(), (ScpiError{0, "No error"}));
}

TEST(ErrorQueue, FormatsEntriesAsCodeAndQuotedText)
{
    EXPECT_EQ(formatError(undefinedHeader("FOO")), "-113,\"Undefined header;FOO\"");
    EXPECT_EQ(formatError(fileNameNotFound("a\"b")), "-256,\"File name not found;a\"\"b\"");
}

TEST(ErrorQueue, AnErrorsTextIsCutAtTheLimit)
{
    const std::string name(1000, 'n');
    const ScpiError error = fileNameNotFound(name);
    EXPECT_EQ(error.text.size(), kMaxErrorTextLength);
    EXPECT_EQ(error.text, ("File name not found;" + name).substr(0, kMaxErrorTextLength));
}

TEST(InstrumentStatus, EachErrorClassSetsItsEventBit)
{
    const struct {
        ScpiError error;
        int event;
    } cases[] = {
        {invalidCharacter(), InstrumentStatus::kCommandError},
        {suffixNotAllowed(), InstrumentStatus::kCommandError},
        {stringDataError(), InstrumentStatus::kCommandError},
        {executionError(), InstrumentStatus::kExecutionError},
        {fileNameError(), InstrumentStatus::kExecutionError},
        {queueOverflow(), InstrumentStatus::kDeviceDependentError},
        {inputBufferOverrun(), InstrumentStatus::kDeviceDependentError},
        {{-410, "Query INTERRUPTED"}, InstrumentStatus::kQueryError},
    };
    for (const auto &c : cases) {
        InstrumentStatus status;
        status.report(c.error);
        EXPECT_EQ(status.errors().count(), 1u) << c.error.code;
        EXPECT_EQ(status.takeEvents(), c.event) << c.error.code;
        EXPECT_EQ(status.takeEvents(), 0) << c.error.code;
    }
}

TEST(InstrumentStatus, AFullQueueAddsADeviceDependentError)
{
    InstrumentStatus status;
    for (size_t i = 0; i <= ErrorQueue::kCapacity; ++i)
        status.report(undefinedHeader());
    EXPECT_EQ(status.takeEvents(), InstrumentStatus::kCommandError | InstrumentStatus::kDeviceDependentError);
}

TEST(InstrumentStatus, TheStatusByteSummarisesTheQueueAndTheEnabledEvents)
{
    InstrumentStatus status;
    EXPECT_EQ(status.statusByte(), 0);
    status.report(dataOutOfRange());
    EXPECT_EQ(status.statusByte(), InstrumentStatus::kErrorQueueNotEmpty);
    status.setEventEnable(InstrumentStatus::kCommandError);
    EXPECT_EQ(status.statusByte(),
              InstrumentStatus::kErrorQueueNotEmpty); // an execution error is not enabled
    status.setEventEnable(InstrumentStatus::kExecutionError);
    EXPECT_EQ(status.statusByte(), InstrumentStatus::kErrorQueueNotEmpty | InstrumentStatus::kEventSummary);
    status.setServiceRequestEnable(0xFF);
    EXPECT_EQ(status.serviceRequestEnable(), 0xBF); // the summary's own bit cannot be enabled
    EXPECT_EQ(status.statusByte(), InstrumentStatus::kErrorQueueNotEmpty | InstrumentStatus::kEventSummary |
                                       InstrumentStatus::kMasterSummary);
    status.setServiceRequestEnable(InstrumentStatus::kEventSummary);
    status.errors().next();
    EXPECT_EQ(status.statusByte(), InstrumentStatus::kEventSummary | InstrumentStatus::kMasterSummary);
    status.clear();
    EXPECT_EQ(status.statusByte(), 0);
    EXPECT_EQ(status.eventEnable(), InstrumentStatus::kExecutionError); // *CLS keeps the masks
}

TEST(ListenAddress, TheLoopbackUnlessAnAddressIsGiven)
{
    EXPECT_EQ(parseListenAddress("5025"), (ListenAddress{"127.0.0.1", 5025}));
    EXPECT_EQ(parseListenAddress("0.0.0.0:5025"), (ListenAddress{"0.0.0.0", 5025}));
    EXPECT_EQ(parseListenAddress("localhost:1"), (ListenAddress{"127.0.0.1", 1}));
    EXPECT_EQ(parseListenAddress("[::1]:5025"), (ListenAddress{"::1", 5025}));
    for (const char *bad : {"", "x", "65536", ":5025", "host:", "5025x", "-1"})
        EXPECT_FALSE(parseListenAddress(bad)) << bad;
}

TEST(ProgramOptions, RemoteTakesItsAddressAndOtherArgumentsAreLeft)
{
    const auto parse = [](std::vector<std::string> arguments, std::string *problem) {
        std::vector<char *> argv;
        for (std::string &a : arguments)
            argv.push_back(a.data());
        return parseProgramOptions(static_cast<int>(argv.size()), argv.data(), problem);
    };
    std::string problem;
    EXPECT_FALSE(parse({"vorx-control"}, &problem)->remote);
    EXPECT_EQ(parse({"vorx-control", "--remote", "5025"}, &problem)->remote, "5025");
    EXPECT_EQ(parse({"vorx-control", "-platform", "offscreen", "--remote=0.0.0.0:5025"}, &problem)->remote,
              "0.0.0.0:5025");
    EXPECT_FALSE(parse({"vorx-control", "--remote"}, &problem));
    EXPECT_NE(problem.find("--remote"), std::string::npos);
}

} // namespace
} // namespace remote
