#pragma once

#include "pdf/PdfFormat.h"

#include <optional>

// Tests fix the moment of an export (dates and image names) through
// CORVELUNE_CLI_FIXED_TIME="YYYY-MM-DD HH:MM:SS"; nothing else reads it.
// Nothing when it is not set; a UsageError when it makes no sense.
std::optional<PdfDateTime> fixedTime();
