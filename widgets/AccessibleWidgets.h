#pragma once

// How assistive technologies see the stand-ins of this folder: a command icon
// is a push button whose press action runs its click, a link label is a link
// whose press action opens it, a text fader is a text reading its current
// line. Registered once; each of these widgets asks for it when it is made.
void installWidgetAccessibility();
