#pragma once

// The main window and the help window are frames for assistive technologies
// (the dialogs already are dialogs), named by their captions.
void installWindowAccessibility();
