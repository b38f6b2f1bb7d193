#include "printing/QuickReportImage.h"

TQuickReportImage::TQuickReportImage() = default;
TQuickReportImage::~TQuickReportImage() = default;
