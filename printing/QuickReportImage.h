#pragma once

class TQuickReportImage {
public:
    TQuickReportImage();
    ~TQuickReportImage();
};
