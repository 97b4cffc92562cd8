#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class QColorDialog;

namespace Ui {
class ColorPick;
}

// The chooser of the eCRF background colour: a preview with the colour's
// name, 24 fixed light colours above 12 custom slots, a button to add a
// custom colour through the colour dialog and one to revert.
class ColorPick : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPick(QWidget *parent = nullptr);
    ~ColorPick() override;

    // "#" and six lower-case hexadecimal digits.
    QString color() const;
    // The previous and shown colour; added to the custom slots when it is not
    // in the palette. Names that are no colour are ignored.
    void setColor(const QString &name);
    // The custom colours from the first slot to the first empty one, each followed by "|".
    QString customColors() const;
    void setCustomColors(const QString &list);

    QColorDialog *colorDialog() const { return m_dialog; }

public slots:
    void slotRestore();
    void slotAddColor();
    void slotSelectColor(int r, int c);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showColor(const QString &name);
    int nextCustomSlot();
    void paintSwatches();

    std::unique_ptr<Ui::ColorPick> ui;
    QStringList m_palette;
    QString m_previous = QStringLiteral("#EAEAE1");
    int m_cursor = 24;
    QColorDialog *m_dialog;
};
