#include "app/FileDialogs.h"

bool runFileDialog(QWidget*, const TFileDialogSettings&, TFileDialogState&)
{
    return false;
}
