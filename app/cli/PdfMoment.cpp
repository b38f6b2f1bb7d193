/*
 * Parses the fixed export time from the environment, treating an unset and an empty variable
 * alike.
 */
#include "app/cli/PdfMoment.h"

#include "app/cli/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>

std::optional<PdfDateTime> fixedTime()
{
    const char* text = std::getenv("CORVELUNE_CLI_FIXED_TIME");
    if (!text || !*text)
        return std::nullopt;
    PdfDateTime moment;
    char separator = 0;
    // The %c takes one character of any kind, so "2024-01-02T03:04:05" passes too.
    if (std::sscanf(text, "%4d-%2d-%2d%c%2d:%2d:%2d", &moment.year, &moment.month, &moment.day, &separator,
                    &moment.hour, &moment.minute, &moment.second) != 7)
        throw UsageError(std::string("CORVELUNE_CLI_FIXED_TIME incorrect : « ") + text + " »");
    return moment;
}
