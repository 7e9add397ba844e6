// Token-by-token reading of the settings file: what each read returns and
// what it leaves for the next one.
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "src/app/fixed_point_text.h"
#include "src/app/settings_tokens.h"

namespace
{

// A FILE over a copy of text.
class TextFile
{
  public:
    explicit TextFile(const std::string &text) : text_(text)
    {
        file_ = text_.empty() ? std::fopen("/dev/null", "r") : fmemopen(text_.data(), text_.size(), "r");
    }
    ~TextFile() { std::fclose(file_); }
    std::FILE *get() const { return file_; }
    std::string rest() const
    {
        std::string rest;
        for (int c = std::getc(file_); c != EOF; c = std::getc(file_))
            rest.push_back(static_cast<char>(c));
        return rest;
    }

  private:
    std::string text_;
    std::FILE *file_;
};

TEST(SettingsTokens, KeyIsTheNextTokenAndLongTokensAreConsumedWhole)
{
    const std::string key47(47, 'K');
    const struct {
        std::string text;
        std::optional<std::string> key;
        bool overlong;
        std::string rest;
    } cases[] = {
        {"INV1 1\n", "INV1", false, " 1\n"}, {" \n\t\r\n  clksel 1", "clksel", false, " 1"},
        {key47 + " 1", key47, false, " 1"},  {key47 + "LONGER 1", key47, true, " 1"},
        {"", std::nullopt, false, ""},       {" \n \n", std::nullopt, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TextFile file(c.text);
        const auto key = settings::readKey(file.get());
        ASSERT_EQ(key.has_value(), c.key.has_value());
        if (key) {
            EXPECT_EQ(key->text, *c.key);
            EXPECT_EQ(key->overlong, c.overlong);
        }
        EXPECT_EQ(file.rest(), c.rest);
    }
}

TEST(SettingsTokens, IntegersReadAsFarAsTheyGoAndRejectWhatDoesNotFit)
{
    const struct {
        std::string text;
        std::optional<int> value;
        std::string rest;
    } cases[] = {
        {"1\nTUNE4", 1, "\nTUNE4"},
        {" \n -17 x", -17, " x"},
        {"+5", 5, ""},
        {"007", 7, ""},
        {"2147483647", INT_MAX, ""},
        {"-2147483648", INT_MIN, ""},
        {"1.5", 1, ".5"},
        {"2147483648 X", std::nullopt, " X"},
        {"-2147483649 X", std::nullopt, " X"},
        {"99999999999999999999999999999 X", std::nullopt, " X"},
        {"nan X", std::nullopt, " X"},
        {"INF X", std::nullopt, " X"},
        {"-Infinity X", std::nullopt, " X"},
        {"NaN X", std::nullopt, " X"},
        {"abc", std::nullopt, "abc"},
        {"", std::nullopt, ""},
        {"+nan\nX", std::nullopt, "\nX"},
        {"\nINV2 1", std::nullopt, "INV2 1"}, // a missing value leaves the next key
        {"nanny X", std::nullopt, "nanny X"}, // not a spelling of nan
        {"Infinite X", std::nullopt, "Infinite X"},
        {"-infx", std::nullopt, "-infx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TextFile file(c.text);
        EXPECT_EQ(settings::readInteger(file.get()), c.value);
        EXPECT_EQ(file.rest(), c.rest);
    }
}

TEST(SettingsTokens, DoublesFollowScanConventionsAndRejectNonFiniteValues)
{
    const struct {
        std::string text;
        std::optional<double> value;
        std::string rest;
    } cases[] = {
        {"0.1681\n", 0.1681, "\n"},
        {"\n  -1.5e-1 X", -0.15, " X"},
        {"5", 5.0, ""},
        {"-.5", -0.5, ""},
        {"0x10", 16.0, ""},
        {"1.7976931348623157e308", 1.7976931348623157e308, ""},
        {"nan X", std::nullopt, " X"},
        {"NAN X", std::nullopt, " X"},
        {"-inf X", std::nullopt, " X"},
        {"Infinity X", std::nullopt, " X"},
        {"1e999 X", std::nullopt, " X"},
        {"-1e999 X", std::nullopt, " X"},
        {"abc", std::nullopt, "abc"},
        {"", std::nullopt, ""},
        {std::string(1023, '0') + "1 X", 1.0, " X"},                // as long as a number may be
        {" " + std::string(1024, '0') + "1 X", std::nullopt, " X"}, // longer: skipped whole
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        TextFile file(c.text);
        EXPECT_EQ(settings::readDouble(file.get()), c.value);
        EXPECT_EQ(file.rest(), c.rest);
    }
}

TEST(SettingsTokens, FixedPointTextRoundsLikeFormattedPrinting)
{
    const struct {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {0.16808510638297872, 4, "0.1681"},
        {0.02142857142857143, 4, "0.0214"},
        {-1.9, 4, "-1.9000"},
        {0.0, 4, "0.0000"},
        {-0.00001, 4, "-0.0000"},
        {0.00005, 4, "0.0001"},
        {32.0, 2, "32.00"},
        {2.675, 2, "2.67"},
        {1e20, 2, "100000000000000000000.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fixedPointText(c.value, c.decimals), c.text) << c.value;
}

} // namespace
