// What the library reports about its surfaces and palettes.
#pragma once

namespace demo {
void ReportSurfaces();
void ReportPalettes();
}  // namespace demo
