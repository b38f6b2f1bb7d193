#pragma once

// Whether a page margin may take this value (see TPRPage).
bool marginAccepted(int current, int value, int pageWidth);

// Whether a grid panel of this extent may have this many columns (or rows):
// at least one, each at least 10 pixels.
bool gridCountAccepted(int extent, int count);
