/*
 * Rethrows the exception in hand to sort it by type, then punctuates its message.
 */
#include "common/ErrorWords.h"

#include "common/Errors.h"

#include <new>

std::string errorWords(const std::string& message)
{
    // Where char is signed, the last byte of "é" would compare as negative without the cast.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

std::optional<std::string> currentErrorWords()
{
    try {
        // EAbort derives from Exception, so it must be caught first.
        throw;
    } catch (const EAbort&) {
        return std::nullopt;
    } catch (const Exception& error) {
        return errorWords(error.message());
    } catch (const std::bad_alloc&) {
        return errorWords("Mémoire insuffisante");
    } catch (const std::exception& error) {
        return errorWords(error.what());
    } catch (...) {
        return errorWords("Erreur inconnue");
    }
}
