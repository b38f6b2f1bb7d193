#pragma once

#include <QDialog>

class QLabel;
class TAsUrlLabel;
class TLabelBorder;
class SvgPicture;
class TTextFader;

// The about dialog: a banner with the author's credit, the fading lines of
// the author's qualifications, a framed band with the title picture and two
// links. Built once; a right click anywhere closes it.
class TProposForm : public QDialog {
    Q_OBJECT
public:
    explicit TProposForm(QWidget* parent = nullptr);

    SvgPicture* imageBanniere = nullptr;
    QLabel* labelCredit = nullptr;
    QLabel* labelAuteur = nullptr;
    QLabel* labelSpecialite = nullptr;
    TTextFader* textFader1 = nullptr;
    TLabelBorder* labelBorder1 = nullptr;
    SvgPicture* imageTitre = nullptr;
    QLabel* labelSiteWeb = nullptr;
    TAsUrlLabel* asUrlLabelSite = nullptr;
    QLabel* labelEmail = nullptr;
    TAsUrlLabel* asUrlLabelEmail = nullptr;

    // The context menu's pop-up and Button1Click: close the dialog.
    void PopupMenu1Popup();
    void Button1Click();
};
