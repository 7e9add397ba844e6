// The board's chips are as strict as real ones: each rule is shown with one
// deliberately wrong frame, fed as line states to the board model and to the
// bus log, against the same frame done right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/bus/bus_decoder.h"
#include "platform/bus/transaction_log.h"
#include "platform/virtual_board/board_model.h"
#include "tests/support/fake_bus_clock.h"

namespace
{

using States = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr uint8_t kSelectsHigh = bus::DAC0_CS | bus::DAC1_CS | bus::ADC_CS | bus::SEN;

uint8_t dataLine(bool bit)
{
    return bit ? bus::SDA : 0;
}

// A DAC frame as the program clocks it: the select falls with the rising
// edge of bit 15, each bit changes with a rising edge and stays across the
// falling one, bit 0 goes with the select already high.
States dacFrame(uint8_t select, uint16_t word)
{
    const uint8_t idle = kSelectsHigh;
    const uint8_t low = idle & ~select;
    States states{static_cast<uint8_t>(idle | bus::SCLK), idle};
    for (int k = 15; k >= 1; --k) {
        const uint8_t data = dataLine((word >> k) & 1);
        states.push_back(low | bus::SCLK | data);
        states.push_back(low | data);
    }
    const uint8_t bit0 = dataLine(word & 1);
    states.insert(states.end(),
                  {static_cast<uint8_t>(idle | bus::SCLK | bit0), static_cast<uint8_t>(idle | bit0),
                   static_cast<uint8_t>(idle | bus::SCLK), idle});
    return states;
}

// An ADC frame up to the conversion wait: select, then the control byte on
// rising edges, each bit set while the clock is low.
States adcSelectAndControl(uint8_t control)
{
    const uint8_t selected = kSelectsHigh & ~bus::ADC_CS;
    States states{static_cast<uint8_t>(kSelectsHigh | bus::SDA | bus::SCLK), kSelectsHigh, selected};
    for (int k = 7; k >= 0; --k) {
        const uint8_t data = dataLine((control >> k) & 1);
        states.push_back(selected | data);
        states.push_back(selected | bus::SCLK | data);
    }
    states.push_back(selected);
    return states;
}

class StrictBoard : public ::testing::Test
{
  protected:
    StrictBoard()
    {
        model.setBitMode(0xBF, vboard::kAsyncBitBang);
        feed({kSelectsHigh});
    }

    ~StrictBoard() override { fs::remove(logPath); }

    void feed(const States &states)
    {
        model.write(states.data(), static_cast<uint32_t>(states.size()));
        for (uint8_t state : states)
            decoder.feed(state);
    }

    // One conversion read as the program reads it, waiting `wait` after the
    // control byte; the result as sampled on ADC_DOUT.
    int adcRead(uint8_t control, std::chrono::nanoseconds wait)
    {
        const uint8_t selected = kSelectsHigh & ~bus::ADC_CS;
        feed(adcSelectAndControl(control));
        clock.advance(wait);
        feed({static_cast<uint8_t>(selected | bus::SCLK), selected,
              static_cast<uint8_t>(selected | bus::SCLK), selected});
        int raw = 0;
        for (int i = 0; i < bus::kAdcResultBits; ++i) {
            raw = raw << 1 | ((model.lines() & bus::ADC_DOUT) ? 1 : 0);
            feed({static_cast<uint8_t>(selected | bus::SCLK), static_cast<uint8_t>(selected | bus::SCLK),
                  selected, selected});
        }
        feed({static_cast<uint8_t>(kSelectsHigh | bus::SDA | bus::SCLK)});
        return raw;
    }

    std::string log() const
    {
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    FakeBusClock clock;
    vboard::BoardModel model;
    const fs::path logPath =
        fs::temp_directory_path() / ("vorx-strict-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    bus::TransactionLog transactions{std::fopen(logPath.c_str(), "w")};
    bus::BusDecoder decoder{transactions};
};

TEST_F(StrictBoard, DataChangingWithTheSamplingEdgeIsATimingViolation)
{
    feed(dacFrame(bus::DAC0_CS, 0x8004));
    feed(dacFrame(bus::DAC0_CS, 0x900F));
    // Bit 6 of the word changes together with the falling edge that samples it.
    States frame = dacFrame(bus::DAC0_CS, 0x1234);
    const size_t bit6Falling = 2 + 2 * (15 - 6) + 1;
    frame[bit6Falling - 1] ^= bus::SDA;
    feed(frame);
    EXPECT_EQ(model.dacCode(1), 0);
    EXPECT_EQ(log(), "DAC 0 8004\nDAC 0 900F\nBAD TIMING DAC0\n");

    feed(dacFrame(bus::DAC0_CS, 0x1234));
    EXPECT_EQ(model.dacCode(1), 0x234);
}

TEST_F(StrictBoard, AnAdcControlByteWithoutItsFixedBitsConvertsNothing)
{
    model.setAdcInput(3, 1.0);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(adcRead(0x5E, std::chrono::milliseconds(20)),
              16383); // 0xDE without its start bit: nothing drives the line
    EXPECT_EQ(model.counters().adcConversions, 0u);
    EXPECT_EQ(log(), "BAD ADC 5E\n");

    EXPECT_EQ(adcRead(0xDE, std::chrono::milliseconds(20)), 4000);
    EXPECT_EQ(model.counters().adcConversions, 1u);
}

TEST_F(StrictBoard, ADacFrameCutShortByANewSelectFallLoadsNothing)
{
    feed(dacFrame(bus::DAC1_CS, 0x8004));
    feed(dacFrame(bus::DAC1_CS, 0x900F));
    States cut = dacFrame(bus::DAC1_CS, 0x5123);
    cut.resize(2 + 2 * 8);       // eight bits, then the select goes up; the next frame's
    cut.push_back(kSelectsHigh); // leading clock pulse is a ninth bit before its select falls
    feed(cut);
    feed(dacFrame(bus::DAC1_CS, 0x6456));
    EXPECT_EQ(model.dacCode(8 + 5), 0);
    EXPECT_EQ(model.dacCode(8 + 6), 0x456);
    EXPECT_EQ(log(), "DAC 1 8004\nDAC 1 900F\nBAD DAC 1 9\nDAC 1 6456\n");
}

TEST_F(StrictBoard, ADacWithoutValidSetUpWordsDoesNotDriveItsOutputs)
{
    feed(dacFrame(bus::DAC0_CS, 0x8005)); // address 8 with other data
    feed(dacFrame(bus::DAC0_CS, 0x900F));
    feed(dacFrame(bus::DAC0_CS, 0x2ABC));
    EXPECT_EQ(model.dacCode(2), 0xABC);
    EXPECT_FALSE(model.dacSetUp(0));
    EXPECT_EQ(model.dacOutput(2), std::nullopt);
    EXPECT_EQ(log(), "BAD SETUP 0 8005\nDAC 0 900F\nDAC 0 2ABC\n");

    feed(dacFrame(bus::DAC0_CS, 0x8004));
    EXPECT_EQ(model.dacOutput(2), 0xABC);
}

TEST_F(StrictBoard, AResultClockedBeforeTheConversionTimeIsThePreviousResult)
{
    model.setAdcInput(1, 0.5);
    EXPECT_EQ(adcRead(0xCE, bus::kAdcConversionTime), 2000);
    model.setAdcInput(1, 2.0);
    EXPECT_EQ(adcRead(0xCE, bus::kAdcConversionTime - std::chrono::microseconds(1)), 2000);
    EXPECT_EQ(log(), "BAD CONVERSION 1\n");
    EXPECT_EQ(adcRead(0xCE, std::chrono::milliseconds(20)), 8000); // the program's wait
}

} // namespace
