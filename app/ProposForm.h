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

    SvgPicture* ImageBanniere = nullptr;
    QLabel* LabelCredit = nullptr;
    QLabel* LabelAuteur = nullptr;
    QLabel* LabelSpecialite = nullptr;
    TTextFader* TextFader1 = nullptr;
    TLabelBorder* LabelBorder1 = nullptr;
    SvgPicture* ImageTitre = nullptr;
    QLabel* LabelSiteWeb = nullptr;
    TAsUrlLabel* AsUrlLabelSite = nullptr;
    QLabel* LabelEmail = nullptr;
    TAsUrlLabel* AsUrlLabelEmail = nullptr;

    // The context menu's pop-up and Button1Click: close the dialog.
    void PopupMenu1Popup();
    void Button1Click();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};
