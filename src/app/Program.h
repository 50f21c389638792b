#pragma once

// Runs the program: the services, the main window (shown maximised), the message dialog, the
// message loop. Returns the exit code.
int runProgram();
