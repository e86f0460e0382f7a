// Image filters: the plug-in base class, the filter managers, and image import and export.
#pragma once

#include "orvane/filter_impl.h"
#include "orvane/filter_manager.h"
#include "orvane/image_files.h"
