#include "widgets/ExTrackBar.h"
