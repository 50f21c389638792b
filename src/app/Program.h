#pragma once

// Runs the program: service modules, main window, message loop. Returns the exit code.
int runProgram(int showCommand);
