// Prints both reports on the default printer, as the print commands do after
// a yes. The printing test runs it with no scheduler to reach: it must print
// nothing and write nothing on either output.
#include "imaging/Bitmap.h"
#include "printing/DefaultPrinter.h"
#include "printing/PrintReportImage.h"
#include "printing/PrintReportImagePlus.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QImage image(300, 200, QImage::Format_RGB888);
    image.fill(Qt::red);
    Picture picture;
    picture.setGraphic(std::make_unique<Bitmap>(image));

    TPrintReportImage single;
    single.PrintImage1.setPicture(&picture);
    printOnDefaultPrinter(single);

    TPrintReportImagePlus grid;
    grid.fillSlots(picture, 12);
    printOnDefaultPrinter(grid);
    return 0;
}
