#include "src/app/dac_calc.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "src/app/numeric_conversion.h"
#include "ui/main_uir.h"

namespace
{

using daccalc::kNoDac;

struct CodeCase {
    const char *name;
    int control;
    double value;
    int channel4270;
    int channel4271;
    int code;
};

const CodeCase kCodeCases[] = {
    {"clock multiplier at -2.2", PANELMAIN_NUM_PHADJ, -2.2, 1, 1, 4095},
    {"clock multiplier at -1.1", PANELMAIN_NUM_PHADJ, -1.1, 1, 1, 2047},
    {"clock multiplier at 0", PANELMAIN_NUM_PHADJ, 0.0, 1, 1, 0},
    {"skew at -2", PANELMAIN_NUM_SKEW, -2.0, 0, 0, 372},
    {"skew at -1.1", PANELMAIN_NUM_SKEW, -1.1, 0, 0, 2047},
    {"skew at 0", PANELMAIN_NUM_SKEW, 0.0, 0, 0, 4095},
    {"clock skew at -1.1", PANELMAIN_NUM_SKEW_2, -1.1, 0, 0, 2047},
    {"eye cross at -4", PANELMAIN_NUM_XADJ, -4.0, 2, 2, 4095},
    {"eye cross at -2", PANELMAIN_NUM_XADJ, -2.0, 2, 2, 3071},
    {"eye cross at 0", PANELMAIN_NUM_XADJ, 0.0, 2, 2, 2047},
    {"eye cross at 4", PANELMAIN_NUM_XADJ, 4.0, 2, 2, 0},
    {"clock amplitude at -1.9", PANELMAIN_NUM_CLKAMPL, -1.9, 4, 4, 3536},
    {"clock amplitude at -1", PANELMAIN_NUM_CLKAMPL, -1.0, 4, 4, 1861},
    {"clock amplitude at -0.4", PANELMAIN_NUM_CLKAMPL, -0.4, 4, 4, 744},
    {"VTH at -1.1", PANELMAIN_NUM_VTH, -1.1, 8, 8, 1072},
    {"data peak at -0.75", PANELMAIN_NUM_VDDSHD, -0.75, 13, 13, 2047},
    {"clock peak at -0.75", PANELMAIN_NUM_VDDSHC, -0.75, 12, 12, 2047},
    {"analogue amplitude at -1.1", PANELMAIN_NUM_AMPLADJ, -1.1, 3, kNoDac, 2047},
    {"clock delay at -0.5", PANELMAIN_NUM_DLYADJ, -0.5, 5, 5, 3164},
    {"data delay at -1.5", PANELMAIN_NUM_DLYADJ_2, -1.5, 5, 5, 1302},
    {"tap 1 half an eighth", PANELMAIN_NUM_TUNE1, 0.0625, 9, 3, 2047},
    {"tap 1 one eighth and a half", PANELMAIN_NUM_TUNE1, 0.1875, 9, 3, 2047},
    {"tap 1 two eighths", PANELMAIN_NUM_TUNE1, 0.25, 9, 3, 4095},
    {"tap 1 at its top clamps", PANELMAIN_NUM_TUNE1, 0.375, 9, 3, 0},
    {"tap 2 seven eighths", PANELMAIN_NUM_TUNE2, 0.875, 10, 9, 4095},
    {"tap 2 at its top clamps", PANELMAIN_NUM_TUNE2, 1.0, 10, 9, 0},
    {"tap 3 three and a half eighths", PANELMAIN_NUM_TUNE3, 0.4375, 11, 10, 2047},
    {"tap 3 at its top clamps", PANELMAIN_NUM_TUNE3, 0.5, 11, 10, 0},
    {"tap 4 at zero", PANELMAIN_NUM_TUNE4, 0.0, kNoDac, 11, 4095},
    {"tap 4 at its top clamps", PANELMAIN_NUM_TUNE4, 0.375, kNoDac, 11, 0},
};

TEST(DacCode, ChannelAndCodeForBothChipVariants)
{
    for (const CodeCase &c : kCodeCases) {
        SCOPED_TRACE(c.name);
        const daccalc::Slider *slider = daccalc::findSlider(c.control);
        ASSERT_NE(slider, nullptr);
        const daccalc::DacLoad on4270 = daccalc::dacLoad(*slider, c.value, 0);
        const daccalc::DacLoad on4271 = daccalc::dacLoad(*slider, c.value, 1);
        EXPECT_EQ(on4270.channel, c.channel4270);
        EXPECT_EQ(on4271.channel, c.channel4271);
        EXPECT_EQ(on4270.code, c.code);
        EXPECT_EQ(on4271.code, c.code);
    }
}

TEST(DacCode, EveryValueGivesACodeInRange)
{
    const double kValues[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 1e300, -1e300};
    for (const int control : {PANELMAIN_NUM_XADJ, PANELMAIN_NUM_VTH, PANELMAIN_NUM_TUNE1, PANELMAIN_NUM_TUNE2,
                              PANELMAIN_NUM_DLYADJ}) {
        for (const double v : kValues) {
            const int code = daccalc::dacLoad(*daccalc::findSlider(control), v, 0).code;
            EXPECT_GE(code, 0) << control << " " << v;
            EXPECT_LE(code, 4095) << control << " " << v;
        }
    }
}

TEST(DacCode, OnlyTheFifteenDacSlidersAreKnown)
{
    EXPECT_EQ(daccalc::findSlider(PANELMAIN_TOGGLEBUTTON), nullptr);
    EXPECT_EQ(daccalc::findSlider(PANELMAIN_NUM_TUNE1_INDICATOR), nullptr);
    EXPECT_EQ(daccalc::findSlider(0), nullptr);
    EXPECT_DOUBLE_EQ(daccalc::findSlider(PANELMAIN_NUM_TUNE3)->step, 0.00075);
    EXPECT_DOUBLE_EQ(daccalc::findSlider(PANELMAIN_NUM_VTH)->step, 0.01);
}

TEST(DacReadout, TextsAsTheFieldsShowThem)
{
    using daccalc::Readout;
    const struct {
        Readout readout;
        double value;
        const char *text;
    } kCases[] = {
        {Readout::EyeCrossPercent, -4.0, "0.000 %  "},
        {Readout::EyeCrossPercent, -2.0, "25.000 %  "},
        {Readout::EyeCrossPercent, 0.0, "50.000 %  "},
        {Readout::EyeCrossPercent, 4.0, "100.000 %  "},
        {Readout::ClockAmplitudeMillivolts, -1.9, "40 mV  "},
        {Readout::ClockAmplitudeMillivolts, -1.0, "400 mV  "},
        {Readout::ClockAmplitudeMillivolts, -0.4, "640 mV  "},
        {Readout::ClockAmplitudeMillivolts, -2.0, "0 mV  "},
        {Readout::ClockAmplitudeMillivolts, -2.01, "OFF    "},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(daccalc::readoutText(c.readout, c.value), c.text) << c.value;
}

TEST(DacMirror, OppositePolarityMirrorsOverTheRange)
{
    EXPECT_DOUBLE_EQ(daccalc::mirrorValue(-0.5, 0), -1.5);
    EXPECT_DOUBLE_EQ(daccalc::mirrorValue(-1.5, 0), -0.5);
    EXPECT_DOUBLE_EQ(daccalc::mirrorValue(0.0, 0), -2.0);
    EXPECT_DOUBLE_EQ(daccalc::mirrorValue(-2.0, 0), 0.0);
    EXPECT_DOUBLE_EQ(daccalc::mirrorValue(-0.7, 1), -0.7);
}

TEST(NumericConversion, DefinedForEveryDouble)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(numeric::truncToInt(2.9), 2);
    EXPECT_EQ(numeric::truncToInt(-2.9), -2);
    EXPECT_EQ(numeric::truncToInt(kNaN), 0);
    EXPECT_EQ(numeric::truncToInt(kInf), std::numeric_limits<int>::max());
    EXPECT_EQ(numeric::truncToInt(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(numeric::toDacCode(-0.5), 0);
    EXPECT_EQ(numeric::toDacCode(-8190.0), 0);
    EXPECT_EQ(numeric::toDacCode(2047.9), 2047);
    EXPECT_EQ(numeric::toDacCode(4095.9), 4095);
    EXPECT_EQ(numeric::toDacCode(kNaN), 0);
    EXPECT_EQ(numeric::toDacCode(kInf), 4095);
    EXPECT_EQ(numeric::toDacCode(-kInf), 0);
}

} // namespace
