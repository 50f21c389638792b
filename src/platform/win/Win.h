#pragma once
// The one way the program includes the Windows headers.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
