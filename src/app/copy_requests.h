// What the user's other copies of the program ask of this one: a copy
// refused for the board this one drives asks it to bring its main panel to
// the front, so that the person who started it finds the copy at work.
#pragma once

// Answers the requests received since the last call (each watchdog tick).
void answerCopyRequests();
