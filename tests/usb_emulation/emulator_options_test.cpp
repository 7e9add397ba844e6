// The emulator's command line: what it takes, and what makes it a usage error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/usb_emulation/emulator_options.h"

namespace
{

// The words as main() receives them, after the program's name. The options
// point into the words, which must outlive them.
std::optional<usbemu::EmulatorOptions> parse(std::vector<std::string> &words)
{
    static char name[] = "vorx-usb-emulator";
    std::vector<char *> argv{name};
    for (std::string &word : words)
        argv.push_back(word.data());
    return usbemu::parseEmulatorOptions(static_cast<int>(argv.size()), argv.data());
}

} // namespace

TEST(EmulatedUsbEmulatorOptions, ACommandLineIsTakenOrRefused)
{
    struct Case {
        std::vector<std::string> words;
        bool taken;
    };
    Case cases[] = {
        {{"--", "vorx-control"}, true},
        {{"--replug-ms", "10", "--", "sleep", "1"}, true},
        {{"--replug-ms", "9", "--", "sleep", "1"}, false},
        {{"--replug-ms", "0", "--", "sleep", "1"}, false},
        {{"--replug-ms", "-50", "--", "sleep", "1"}, false},
        {{"--replug-ms", "1s", "--", "sleep", "1"}, false},
        {{"--control", "/tmp/emu.sock", "--", "sleep", "1"}, true},
        {{"--control", "", "--", "sleep", "1"}, false},
        {{"--adc", "4=1.0", "--", "sleep", "1"}, false},
        {{"--frob", "1", "--", "sleep", "1"}, false},
        {{"--replug-ms", "20"}, false}, // no command
        {{"--"}, false},
        {{"--replug-ms"}, false},
    };
    for (Case &c : cases) {
        std::string line;
        for (const std::string &word : c.words)
            line += word + " ";
        EXPECT_EQ(parse(c.words).has_value(), c.taken) << line;
    }
}

TEST(EmulatedUsbEmulatorOptions, TheValuesAreKeptAndTheCommandEndsWithANullForExec)
{
    std::vector<std::string> words{
        "--replug-ms",  "25",           "--chip", "A",     "--control", "/tmp/e.sock",
        "--until-idle", "--usb-timing", "--",     "sleep", "5"};
    const auto options = parse(words);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->replugOut, std::chrono::milliseconds(25));
    EXPECT_EQ(options->controlPath, "/tmp/e.sock");
    EXPECT_TRUE(options->untilIdle);
    EXPECT_TRUE(options->usbTiming);
    EXPECT_EQ(options->descriptions, std::vector<std::string>{"A"});
    ASSERT_EQ(options->command.size(), 3u);
    EXPECT_STREQ(options->command[0], "sleep");
    EXPECT_EQ(options->command[2], nullptr);

    std::vector<std::string> bare{"--", "x"};
    const auto defaults = parse(bare);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->descriptions, std::vector<std::string>{"VORX_4270-EV"});
    EXPECT_EQ(defaults->serialNumbers, std::vector<std::string>{"EMU1"});
    EXPECT_FALSE(defaults->replugOut);
    EXPECT_FALSE(defaults->usbTiming);
}

TEST(EmulatedUsbEmulatorOptions, EachChipTakesASerialNumberOrGetsOneByItsPlace)
{
    std::vector<std::string> words{"--chip", "VORX_4270-EV:A1", "--chip", "VORX_4271-EV", "--", "x"};
    const auto options = parse(words);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->descriptions, (std::vector<std::string>{"VORX_4270-EV", "VORX_4271-EV"}));
    EXPECT_EQ(options->serialNumbers, (std::vector<std::string>{"A1", "EMU2"}));
    for (const char *chip : {"VORX_4270-EV:", ":A1", "VORX_4270-EV:0123456789abcdef"}) {
        std::vector<std::string> bad{"--chip", chip, "--", "x"};
        EXPECT_FALSE(parse(bad)) << chip;
    }
}
