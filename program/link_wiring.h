// Hands the link thread what it takes from the program around it: the
// toolkit's delay for its waits and the toolkit's way of running an action
// on the user-interface thread for its completions. Every program and test
// process that drives the link calls it once at its start.
#pragma once

void connectLinkToToolkit();
