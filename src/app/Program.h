#pragma once

// Runs the program: service modules, main window (shown maximised), information dialog,
// message loop. Returns the exit code.
int runProgram();
