// Identifiers of the resources built into tarnwick.exe (tarnwick.rc): the
// program icon, the prompt's dialog template and its controls.
#pragma once

#define kIconProgram 1
#define kDialogPrompt 101
#define kControlPromptText 1128
#define kControlEntry 1001
#define kControlMaskedEntry 1002
