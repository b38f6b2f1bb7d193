#pragma once

#include <optional>
#include <string>

// How the program words an error, in the window's error box and on the batch
// program's standard error alike.

// The message as shown: a "." is appended when its last character sorts
// after ".". Messages are UTF-8, and the last byte of a character beyond
// ASCII always sorts after ".", as the character itself does.
std::string errorWords(const std::string& message);

// The words of the exception being handled; call it inside a catch block.
// Nothing for an abort, the silent kind. Exceptions of the program's kinds
// give their message; a failed allocation "Mémoire insuffisante"; another
// standard exception its what(); anything else "Erreur inconnue".
std::optional<std::string> currentErrorWords();
