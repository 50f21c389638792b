/*
 * Holds one set of hint settings for the process and copies it into a tooltip control; a later
 * change reaches that control only when applied again.
 */
#include "platform/Hints.h"

#include <commctrl.h>

HintSettings& applicationHints() {
    static HintSettings settings;
    return settings;
}

void applyHintSettings(HWND tooltip) {
    const HintSettings& hints = applicationHints();
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(hints.pauseMs, 0));
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(hints.showMs, 0));
    SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(hints.reshowMs, 0));
    SendMessageW(tooltip, TTM_SETTIPBKCOLOR, hints.colour, 0);
}
