#pragma once

#include "widgets/excelstylevalues.h"

#include <QDialog>

class QPushButton;

namespace Ui {
class ExcelStyleDialog;
}

class ExcelStyle;

// Header and cell style of an Excel export, turned into one style-spec text of five
// styles: default cell (0), header (1), cell (2), shade (3) and global (4).
class ExcelStyleDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ExcelStyleDialog(QWidget *parent = nullptr, const QString &title = QString());
    ~ExcelStyleDialog() override;

    void setStyleValues(const ExcelStyleValues &values, bool isHeader);
    ExcelStyleValues styleValues(bool isHeader) const;
    QString styleSpec() const;

    ExcelStyle *headerStyle() const;
    ExcelStyle *cellStyle() const;

public slots:
    void resetFormat();

private slots:
    void slotOk();
    void slotCancel();
    void reject() override;

private:
    void headerLook();

    Ui::ExcelStyleDialog *ui;
    QPushButton *m_ok;
    QPushButton *m_reset;
    QPushButton *m_cancel;
};
