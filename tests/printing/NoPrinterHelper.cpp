// Prints both reports on the default printer, as the print commands do after
// a yes. The printing test runs it with no scheduler to reach: each print must
// fail with the message the error box shows, one line each on the output, and
// nothing may be printed.
#include "common/Errors.h"
#include "imaging/Bitmap.h"
#include "printing/DefaultPrinter.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

void printAndSay(TReport& report)
{
    try {
        printOnDefaultPrinter(report);
        std::puts("printed");
    } catch (const EPrinter& error) {
        std::puts(error.message().c_str());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QImage image(300, 200, QImage::Format_RGB888);
    image.fill(Qt::red);
    Picture picture;
    picture.setGraphic(std::make_unique<Bitmap>(image));

    TPrintReportImage single;
    single.PrintImage1.setPicture(&picture);
    printAndSay(single);

    TPrintReportImagePlus grid;
    grid.fillSlots(picture, 12);
    printAndSay(grid);
    return 0;
}
