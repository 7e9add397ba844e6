// Where this copy stands among the user's running copies of the program, so
// that the windows of a second copy open apart from the first's: the lowest
// place no other running copy holds, kept through a guard of its own until
// the copy ends. 0 for the first copy, and wherever no guard can be had.
#pragma once

#include <string>

// The guard's name of a place.
std::string copyPlaceGuardName(int place);

// Takes the lowest free place (the one held already, if any) and gives it.
int takeCopyPlace();
// Gives the place up.
void releaseCopyPlace();
