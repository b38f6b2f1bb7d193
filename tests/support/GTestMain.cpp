// The main of every GoogleTest program. It takes the session's locale, as
// the program does through Qt, so that a run under LANG=fr_FR.UTF-8 really has
// a decimal comma in force. A run where nothing failed and something was
// skipped exits 77, which ctest reports as skipped. QtTest programs have a
// main of their own and so never link this one.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (status == 0 && run.failed_test_count() == 0 && run.skipped_test_count() > 0)
        return 77;
    return status;
}
