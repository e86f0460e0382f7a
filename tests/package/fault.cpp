// Faults inside Orvane.dll (a header at address 16), so that Wine's debugger prints the stack:
// the package test reads from it whether the debugger found the DLL's separate debug file.
#include "orvane.h"

int main() { return DIBPixelAddress(reinterpret_cast<const BITMAPINFOHEADER*>(16)) != nullptr; }
