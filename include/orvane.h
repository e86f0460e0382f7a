// Orvane: the whole exported interface.
#pragma once

#include "orvane/types.h"
#include "orvane/memory.h"
#include "orvane/wide.h"
#include "orvane/streams.h"
#include "orvane/compression.h"
#include "orvane/palette.h"
#include "orvane/surface.h"
#include "orvane/dib.h"
#include "orvane/effects.h"
#include "orvane/stretch.h"
#include "orvane/fills.h"
#include "orvane/banks.h"
#include "orvane/window.h"
#include "orvane/masks.h"
#include "orvane/filters.h"
#include "orvane/rotation.h"
