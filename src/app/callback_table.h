// Binds the callback names of the panel definitions to the program's functions.
#pragma once

void registerProgramCallbacks();
