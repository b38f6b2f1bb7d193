#pragma once

class TQuickReportImagePlus {
public:
    TQuickReportImagePlus();
    ~TQuickReportImagePlus();
};
