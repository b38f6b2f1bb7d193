#include "printing/QuickReportImagePlus.h"

TQuickReportImagePlus::TQuickReportImagePlus() = default;
TQuickReportImagePlus::~TQuickReportImagePlus() = default;
