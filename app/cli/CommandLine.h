#pragma once

#include "common/Paper.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the command line asks for, checked: the defaults are the windows'.
enum class CliCommand { Jpeg, Pdf, Sheet, Print, Info, Help };

struct CliRequest {
    CliCommand command = CliCommand::Help;
    int quality = 80;                 // -q, 0 to 100
    int copies = 6;                   // -n, 0 to 12
    bool source = false;              // print --source: the single-image report
    bool sheet = false;               // print --planche: the sheets of the files given
    std::optional<Paper> paper;       // --papier; none: A4, or the printer's own paper
    int columns = 3;                  // --grille CxR
    int rows = 4;
    std::string title;                // planche --titre
    bool force = false;               // jpeg --force: existing targets are replaced
    int jobs = 0;                     // jpeg -j; 0 for the number of cores
    std::string outputFolder;         // jpeg -o
    std::string output;               // pdf and planche -o, print --pdf
    std::vector<std::string> files;   // as given, bytes unchanged
};

// A command line that does not make sense; the message says why, in French.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises UsageError for an unknown command or option, a missing or
// out-of-range value, or a wrong number of files.
CliRequest parseCommandLine(const std::vector<std::string>& arguments);

// The --help text, in French.
std::string helpText(int cores);
