// The main of every GoogleTest program. It takes the session's locale, as
// the program does through Qt, so that a run under LANG=fr_FR.UTF-8 really has
// a decimal comma in force. QtTest programs have a main of their own and so
// never link this one.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
