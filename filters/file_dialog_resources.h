// Resource numbers of the image file dialogs: the panel template, its controls and the strings.
// Shared by file_dialog.rc and the hook, so the resource compiler reads only #defines here.
#pragma once

#define ORV_DIALOG_TEMPLATE 100

// Controls of the panel. The placeholder tells the system where its own controls go.
#define ORV_DIALOG_STANDARD_CONTROLS 1119
#define ORV_DIALOG_FORMAT 100
#define ORV_DIALOG_WIDTH 101
#define ORV_DIALOG_HEIGHT 102
#define ORV_DIALOG_DEPTH 103
#define ORV_DIALOG_PREVIEW 104
#define ORV_DIALOG_FRAMES_LABEL 105
#define ORV_DIALOG_FRAMES 106

// Strings.
#define ORV_STRING_IMAGE_FILES 100
#define ORV_STRING_ANIMATION_FILES 101
#define ORV_STRING_GRAPHIC_FILES 102
#define ORV_STRING_ALL_FILES 103
#define ORV_STRING_FILTER_LINE 104
#define ORV_STRING_UNKNOWN_FORMAT 105
