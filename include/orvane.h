// Orvane: the whole exported interface.
#pragma once

#include "orvane/types.h"
#include "orvane/memory.h"
#include "orvane/streams.h"
#include "orvane/compression.h"
