// The extension a file-selection dialog's types give a name typed without
// one: the first pattern of the first type, in its brackets if it has them.
#include <gtest/gtest.h>

#include "ui/file_types.h"

namespace
{

TEST(FileTypes, TheFirstTypesPatternGivesTheExtension)
{
    const struct {
        const char *spec;
        const char *extension;
    } cases[] = {
        {"Settings (*.cfg);;All files (*)", ".cfg"},
        {"*.csv", ".csv"},
        {"Readings (*.csv *.txt)", ".csv"},
        {"Logs ( *.log)", ".log"},
        {"*.a *.b", ".a"},
        {"old *.x (*.cfg)", ".cfg"},
        {"Macro files (*.mac);;Settings (*.cfg)", ".mac"},
        {"All files (*)", ""},
        {"Anything (*.*)", ""},
        {"Odd (*.c-d)", ""},
        {"", ""},
        {"*.tar_gz2", ".tar_gz2"},
        {"(*.cfg", ".cfg"},
        {"Space ()", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::defaultExtension(c.spec), c.extension) << c.spec;
}

TEST(FileTypes, ANameWithoutAnExtensionReceivesTheDefaultOne)
{
    EXPECT_EQ(ui::withDefaultExtension("/tmp/day", "Settings (*.cfg)"), "/tmp/day.cfg");
    EXPECT_EQ(ui::withDefaultExtension("/tmp/day.txt", "Settings (*.cfg)"), "/tmp/day.txt");
    EXPECT_EQ(ui::withDefaultExtension("/tmp.d/day", "Settings (*.cfg)"), "/tmp.d/day.cfg");
    EXPECT_EQ(ui::withDefaultExtension("/tmp/", "Settings (*.cfg)"), "/tmp/");
}

} // namespace
