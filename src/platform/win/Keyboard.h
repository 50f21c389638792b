#pragma once

// Ctrl+V as if typed, for the window that has the focus.
void typeCtrlV();
