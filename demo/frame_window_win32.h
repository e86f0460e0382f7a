// A frame window with a menu bar, as an application built on the library makes one: its class
// procedure answers the menu's commands and hands every other message to the library's window
// procedure, which repaints the window from its work surface and keeps it within that size.
#pragma once

#include "orvane.h"

namespace demo {

// The commands of the menu bar: File / Exit, View / Windowed, View / Full screen.
enum MenuCommand { kMenuExit = 101, kMenuWindowed = 201, kMenuFullScreen = 202 };

struct ScreenMode {
    int width = 0, height = 0, bits = 0;
};

// Opens the frame window at x, y with a 32-bit DIB-section work surface of workWidth x
// workHeight, attaches the menu bar and sizes the window so that its client area below the bar
// is the work surface. View / Full screen switches the display to `fullScreen`. Returns the
// window, or null (having said why) when it could not be made.
WindowContext* OpenFrameWindow(AppContext* app, int x, int y, int workWidth, int workHeight,
                               const ScreenMode& fullScreen);
// Chooses a menu command as the menu bar does (a WM_COMMAND to the window) and handles the
// window's messages until the queue is empty. Returns what the command's handler returned:
// 1 when it did what it names, 0 when it was refused.
int ChooseMenuCommand(WindowContext* window, MenuCommand command);
// Handles the messages waiting for the calling thread.
void PumpMessages();

}  // namespace demo
