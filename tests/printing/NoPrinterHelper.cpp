// Prints both reports on the default printer, as the print commands do after
// a yes. The printing test runs it with no scheduler to reach: it must print
// nothing and write nothing on either output.
#include "imaging/Bitmap.h"
#include "printing/QuickReportImage.h"
#include "printing/QuickReportImagePlus.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QImage image(300, 200, QImage::Format_RGB888);
    image.fill(Qt::red);
    TPicture picture;
    picture.setGraphic(std::make_unique<TBitmap>(image));

    TQuickReportImage single;
    single.QRImage1.setPicture(&picture);
    single.Print();

    TQuickReportImagePlus grid;
    grid.fillSlots(picture, 12);
    grid.Print();
    return 0;
}
