// The batch's report of failed files: the window's words after each file
// name, nothing for an abort, and the count of files that failed.
#include "app/cli/BatchRun.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Gives runBatch six names and a callback that opens none of them but throws by index, then checks
// the returned count and the captured standard error. Index 5 returns normally, so one success
// must be counted after five throws of different kinds.
TEST(BatchRun, FailedFilesAreToldInTheWindowsWords)
{
    const std::vector<std::string> files = {"a.png", "b.png", "c.png", "d.png", "e.png", "f.png"};
    testing::internal::CaptureStderr();
    const int failed = runBatch(files, 3, [](std::size_t index) {
        switch (index) {
        case 0: throw EInvalidGraphic("Image PNG incorrecte");
        case 1: throw EAbort();
        case 2: throw 42;
        case 3: throw EPrinter("Aucune imprimante par défaut n'est installée.");
        case 4: throw std::out_of_range("vector");
        default: break;
        }
    });
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(failed, 5);
    // The texts of cases 0 and 4 are thrown without a full stop and told with one; case 3 already
    // ends in one and must not gain a second.
    for (const char* line : {"a.png : Image PNG incorrecte.\n", "c.png : Erreur inconnue.\n",
                             "d.png : Aucune imprimante par défaut n'est installée.\n", "e.png : vector.\n"})
        EXPECT_NE(said.find(line), std::string::npos) << line << " in\n" << said;
    EXPECT_EQ(said.find("b.png"), std::string::npos) << said;
    EXPECT_EQ(said.find("f.png"), std::string::npos) << said;
    EXPECT_NE(said.find(" : 1 réussi, 5 en échec\n"), std::string::npos) << said;
}
