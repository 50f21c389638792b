#pragma once
#include "platform/Win.h"

// How the program's hints (tooltips) behave, for the whole application: the pause before
// a hint, how long it stays, the pause between hints, and its colour.
struct HintSettings {
    int pauseMs = 500;
    int showMs = 5000;
    int reshowMs = 100;
    COLORREF colour = GetSysColor(COLOR_INFOBK);
};
HintSettings& applicationHints();

// Gives a tooltip control the application's hint settings.
void applyHintSettings(HWND tooltip);
