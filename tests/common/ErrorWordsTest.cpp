// The words of an error, as the error box and the batch program both tell it.
#include "common/ErrorWords.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Throws each sample exception and compares the words made from it with a table, then tries the
// full stop rule on plain messages. wordsOf asks for the words inside its catch block, while the
// exception is still the current one. It returns nullopt both for an exception that has no words
// and when nothing was thrown; only the second also records a failure.
std::optional<std::string> wordsOf(const std::function<void()>& fail)
{
    try {
        fail();
    } catch (...) {
        return currentErrorWords();
    }
    ADD_FAILURE() << "nothing was thrown";
    return std::nullopt;
}

} // namespace

TEST(ErrorWords, EachKindOfExceptionHasItsWords)
{
    const struct {
        const char* kind;
        std::function<void()> fail;
        // nullopt means that nothing is to be told, as for EAbort; an empty string is a different
        // answer, that of an empty message, which gets no full stop.
        std::optional<std::string> words;
    } cases[] = {
        {"file", [] { throw EFOpenError("Impossible d'ouvrir le fichier C:\\photo.jpg"); },
         "Impossible d'ouvrir le fichier C:\\photo.jpg."},
        {"picture, a derived kind", [] { throw EJPEG("Erreur JPEG #42"); }, "Erreur JPEG #42."},
        {"PDF writer", [] { throw EPdfInvalidValue("Invalid value"); }, "Invalid value."},
        {"memory, the program's kind", [] { throw EOutOfMemory("Mémoire insuffisante pour une image de 9 x 9 pixels"); },
         "Mémoire insuffisante pour une image de 9 x 9 pixels."},
        {"already a full stop", [] { throw EPrinter("Aucune imprimante par défaut n'est installée."); },
         "Aucune imprimante par défaut n'est installée."},
        {"parenthesis sorts before", [] { throw EConvertError("Extension de fichier image inconnue (.foo)"); },
         "Extension de fichier image inconnue (.foo)"},
        {"empty message", [] { throw EInvalidOperation(""); }, ""},
        {"abort", [] { throw EAbort(); }, std::nullopt},
        {"failed allocation", [] { throw std::bad_alloc(); }, "Mémoire insuffisante."},
        {"standard exception", [] { throw std::out_of_range("vector"); }, "vector."},
        {"not a standard exception", [] { throw 42; }, "Erreur inconnue."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wordsOf(c.fail), c.words) << c.kind;
}

// The byte rule on UTF-8 agrees with the character rule for characters of
// one to four bytes.
TEST(ErrorWords, FullStopFollowsTheLastCharacter)
{
    // The stop is added when the last byte sorts after '.' (0x2E): '/' is 0x2F and gets one, while
    // '-' (0x2D), ',' (0x2C), '!' (0x21) and the space (0x20) do not. Bytes must compare as
    // unsigned: "€" ends in 0xAC, which as a signed char would be negative and lose its stop.
    const struct {
        const char* message;
        const char* words;
    } cases[] = {
        {"Fichier introuvable", "Fichier introuvable."},
        {"C:/", "C:/."},
        {"Opération refusée", "Opération refusée."},
        {"Prix en €", "Prix en €."},
        {"Fini 😀", "Fini 😀."},
        {"Fin.", "Fin."},
        {"Attention !", "Attention !"},
        {"un, deux,", "un, deux,"},
        {"moins -", "moins -"},
        {"texte ", "texte "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorWords(c.message), c.words) << c.message;
}
