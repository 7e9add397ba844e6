// The program's version, as the main panel shows it ("V 1.0.9") and as
// --version prints it.
#pragma once

constexpr const char *kVersionNumber = "1.0.9";
constexpr const char *kVersion = "V 1.0.9";
