/*
 * Hands control to WinMain and returns its result as the exit code.
 */
#include "platform/winmain.h"

int main() { return WinMain(nullptr, nullptr, nullptr, host::SW_SHOWNORMAL); }
