// The host build has no Win32 file handles, so raw pixel transfer always fails there.
#include "surface/surface_classes.h"

BOOL cBufferSurface::ReadPixels(HANDLE) { return 0; }
BOOL cBufferSurface::WritePixels(HANDLE) { return 0; }
