#include "app/PrincipalFormBis.h"

TPrincipalFormBis::TPrincipalFormBis(QWidget* parent) : QDialog(parent) {}
