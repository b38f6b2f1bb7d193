#include "widgets/ClickableIcon.h"
