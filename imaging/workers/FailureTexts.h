#pragma once

#include "imaging/workers/DecodeProtocol.h"

#include <exception>
#include <string>

// A worker that could not give the picture says why by a code and numbers,
// never in words: a worker taken over by a hostile file must not choose what
// the program shows. The program builds the message from its own texts.

class Exception;

// The worker's side: the code of what a reader raised.
DecodeFailure failureOf(const Exception& error);
// Out of memory, or over the budget, with nothing more to say.
DecodeFailure tooCostlyFailure();

// The program's side: the error to raise for a failure of a picture of that
// kind (its name in the messages, "JPEG", "PNG", ...), or null when the failure makes no sense (the caller says
// "Image <kind> incorrecte.").
std::exception_ptr failureError(const DecodeFailure& failure, const std::string& kindName);

// "Image trop coûteuse à ouvrir (<kind>)."
std::string tooCostlyMessage(const std::string& kindName);
