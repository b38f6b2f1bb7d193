#pragma once

#include <QString>

#include <string>

// File names between the system's bytes and the text the windows show and
// edit. A name that is not valid UTF-8 keeps its bytes: each byte outside a
// valid sequence becomes the lone code unit U+DC00 + byte in the text and
// that byte again on the way back (Qt's own conversions would turn it into
// U+FFFD for good). Every other character goes as UTF-8.
QString nameOfPath(const std::string& path);
std::string pathOf(const QString& name);
