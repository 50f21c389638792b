/*
 * Hands the Windows entry point to runProgram, whose result becomes the process's exit code.
 */
#include "app/Program.h"
#include "platform/win/Win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return runProgram(); }
