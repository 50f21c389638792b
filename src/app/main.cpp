#include "app/Program.h"
#include "platform/Win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return runProgram(); }
