#pragma once

// The main window and the help window are frames for assistive technologies
// (the dialogs already are dialogs), named by their captions. The help page
// is a document whose links are links; a label marked as a field
// (markAsField) is a read-only text named by its caption.
void installWindowAccessibility();

class QLabel;

// The label shows a value that the caption names: assistive technologies see
// a read-only text, with the caption as its name and its label.
void markAsField(QLabel* value, QLabel* caption);
