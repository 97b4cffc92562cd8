#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class FontForm;
}

// The dialog in which the user picks the font family and size of the report
// view, from a short list of preferred families or from all installed ones,
// with a live preview.
class FontForm : public QDialog
{
    Q_OBJECT

public:
    explicit FontForm(QWidget *parent = nullptr);
    ~FontForm() override;

    // An empty preferred list shows all families and hides "Show all fonts".
    void setFontLists(const QStringList &allFamilies, const QStringList &preferredFamilies);
    // A family only in the full list switches to it; an unknown size keeps the shown one.
    void selectFont(const QString &family, int pointSize);
    QFont selectedFont() const;
    void setPreviewText(const QString &text, bool html);

public slots:
    void slotOk();
    void slotCancel();
    void slotFontChanged();
    void slotShowAllFonts();

private:
    void fillFamilies(const QStringList &families);

    std::unique_ptr<Ui::FontForm> ui;
    QStringList m_allFamilies;
    QStringList m_preferredFamilies;
    bool m_switchAllowed = true;
};
