// Image filters: the plug-in base class, the filter managers, image import and export, and the
// image file dialogs.
#pragma once

#include "orvane/filter_impl.h"
#include "orvane/filter_manager.h"
#include "orvane/file_dialogs.h"
#include "orvane/image_files.h"
