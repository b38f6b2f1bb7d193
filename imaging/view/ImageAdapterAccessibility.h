#pragma once

#include <QString>

class Picture;

// What an image view control tells assistive technologies of its picture:
// "4000 x 3000 pixels", or "vide" when it holds none.
QString pictureDescription(const Picture& picture);

// Image view controls are images for assistive technologies, named by their
// window and described by pictureDescription. Registered once; every control
// asks for it when it is made.
void installImageAdapterAccessibility();
