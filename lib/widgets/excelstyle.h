#pragma once

#include "widgets/excelstylevalues.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

class QAction;
class QActionGroup;

namespace Ui {
class ExcelStyle;
}

// Editor of one cell style of an Excel export: font family and size, bold, italic,
// alignment, wrap, fill and font colour. makeStyle gives the body of a style-spec style.
class ExcelStyle : public QWidget
{
    Q_OBJECT

public:
    explicit ExcelStyle(QWidget *parent = nullptr);
    ~ExcelStyle() override;

    void setValues(const ExcelStyleValues &values);
    void storeValues();
    const ExcelStyleValues &values() const { return m_values; }
    void resetDefaults();
    void setTitle(const QString &title);
    void selectHorizontal(const QString &value);
    void selectVertical(const QString &value);
    void setBold(bool bold);

    // Asks the user for a colour; the standard colour dialog unless a test replaces it.
    std::function<QColor(const QColor &initial, QWidget *parent)> chooseColor;

public slots:
    QString makeStyle(bool isBorder = false, bool isGlobal = false);

private slots:
    void textColor();
    void backgroundColor();
    void vertTextAlign(QAction *a);
    void textAlign(QAction *a);
    void checkFont();
    void isValidFont();

private:
    QColor swatchColor() const;
    void fillSwatch(const QColor &color);
    void showFontWarning(bool show);

    Ui::ExcelStyle *ui;
    QPixmap m_swatch;
    QColor m_textColor;
    QAction *m_left;
    QAction *m_center;
    QAction *m_right;
    QAction *m_top;
    QAction *m_middle;
    QAction *m_bottom;
    QString m_horizontal = QStringLiteral("left");
    QString m_vertical = QStringLiteral("top");
    ExcelStyleValues m_values;
    QTimer m_fontCheck;
    bool m_fillChosen = false;
};
