#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QStringList>

class BlankCell;
class Plate;
class QLabel;
class QVBoxLayout;
class Table;
class WebField;

// An eCRF table layout of the web-style page: a grid with one header row and
// one header column whose data cells hold the table's fields (as cell rows)
// or custom texts. It draws its lines and required marks, shades itself like
// the page's other items and reports its height and its fields' rectangles.
class WebTable : public QFrame
{
    Q_OBJECT

public:
    WebTable(Table *table, Plate *plate, QWidget *parent);

    // Takes everything the table definition sets: fields, columns, headers,
    // borders, labels, texts, title and colours (translated where it has them).
    void configureFrom(Table *definition);

    void setFields(const QList<int> &numbers);
    void setColumnWidths(const QList<int> &widths);
    void setColumnAligns(const QStringList &aligns) { columnAligns = aligns; }
    void setRowHeaderWidth(int percent) { rowHeaderWidth = percent; }
    void setRowHeaderAlign(const QString &align) { rowHeaderAlign = align; }
    void setBorders(bool rows, bool columns);
    void setShowLabels(const QList<bool> &labels) { showLabels = labels; }
    void setCustomTexts(const QStringList &texts) { customTexts = texts; }
    void buildGrid(const QString &cornerText, const QStringList &columnHeaders, const QStringList &rowHeaders);
    void setTitle(const QString &text);
    QList<QFrame *> addRow(int cellCount);
    QFrame *cellFrame(int row, int column) const;
    void placeField(int fieldNumber, WebField *cell, bool last);
    void placeCustomText(int row, int column, const QString &text);
    int columnWidthOf(int fieldNumber) const;
    bool showLabelOf(int fieldNumber) const;
    int rowHeightOf(const WebField *cell) const;
    WebField *firstField() const;
    WebField *lastField() const;
    Qt::Alignment columnAlignment(int column) const;
    Qt::Alignment rowHeaderAlignment() const;
    int explicitWidthCount() const;
    bool hasExplicitWidths() const;

    // The height the table takes on the page; rows without a shown field are hidden first.
    virtual int layoutHeight();
    void applyColors();
    int updateRowVisibility();
    void setFieldRects(int x, int y);
    void refreshNumbering();
    void retranslate();

    QString name;
    QString title;
    QLabel *topGapLabel = nullptr;
    int topGapHeight = 0;
    QLabel *titleLabel = nullptr;
    int titleHeight = 0;
    QLabel *cornerLabel = nullptr;
    QVBoxLayout *mainLayout = nullptr;
    int tableWidth = 860;
    // Set by a cell field whose text editor grew.
    int extraHeight = 0;
    int rowNumber = 0;
    int equalColumnWidth = 30;
    bool columnBorder = false;
    bool rowBorder = false;
    bool hasHeaderRow = true;
    bool hasHeaderColumn = true;
    // The cells are in order column by column.
    bool vertical = false;
    QList<int> fields;
    QList<int> rowHeights;
    QList<int> columnWidthsUsed;
    QList<bool> rowVisible;
    QList<bool> columnVisible;
    QList<bool> showLabels;
    QStringList customTexts;
    QList<QLabel *> headerLabels;
    QList<QLabel *> columnHeaderLabels;
    QList<QFrame *> rowFrames;
    QList<QFrame *> cells;
    QList<WebField *> cellFields;
    QList<QLabel *> allHeaderLabels;
    QList<BlankCell *> customTextCells;
    int percentBase = 0;
    int autoColumnWidth = 0;
    int rowHeaderWidth = 0;
    QString rowHeaderAlign = QStringLiteral("left");
    QList<int> columnWidths;
    QStringList columnAligns;
    QColor titleColor;
    QColor cornerColor;
    QList<QColor> fieldColors;
    QList<QColor> rowHeaderColors;
    QList<QColor> columnHeaderColors;
    QList<QLabel *> rowHeaderLabels;
    QList<QLabel *> columnFirstLabels;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int rows() const { return int(rowHeaderLabels.size()); }
    int columns() const { return int(columnWidthsUsed.size()) - 1; }
    // Index into the cell-order lists of data cell (row, column).
    int cellIndex(int row, int column) const;
    void cellOf(int index, int *row, int *column) const;
    int columnWidth(int column, bool explicitWidths) const;
    void drawLines(QWidget *watched);
    void drawRequiredMarks(QLabel *label);
    bool allShowRequired(const QList<WebField *> &placed) const;

    QPointer<Table> m_table;
    QPointer<WebField> m_firstFieldRef;
    QPointer<Plate> m_plate;
    bool m_explicitWidths = false;
};
