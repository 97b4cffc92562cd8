#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Plate;

// One eCRF table layout of a plate: a grid of row and column headers with a
// field (by absolute number) or a fixed text in each cell, and layout hints for
// tablets and phones.
class Table : public QObject
{
    Q_OBJECT

public:
    // 0 static width on tablet and phone, 1 single column on both,
    // 2 static width on tablet and single column on phone.
    enum StaticWidth { StaticOnBoth = 0, SingleColumnOnBoth = 1, StaticOnTablet = 2 };

    explicit Table(const QString &name = QString());
    Table(const Table &other);
    Table &operator=(const Table &other);
    ~Table() override;
    bool operator==(const Table &other) const;
    bool operator!=(const Table &other) const { return !(*this == other); }

    void readJson(const QJsonObject &object);
    QString translate(const QString &text) const;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isFresh() const { return m_fresh; }
    Plate *plate() const;
    void setPlate(Plate *plate);
    Table *linkedTable() const { return m_linkedTable; }
    void setLinkedTable(Table *table) { m_linkedTable = table; }

    QString getTitle(bool tran = false) const;
    QString getCornerText(bool tran = false) const;
    QStringList getRowHeaders(bool tran = false) const;
    QStringList getColumnHeaders(bool tran = false) const;
    QStringList getCustomTexts(bool tran = false) const;
    QString getCustomText(int row, int column, bool tran = false) const;
    QString getFieldColor(int row, int column) const;
    int getCellField(int row, int column) const;
    // One entry per column; a list of another length is rebuilt and kept.
    QStringList getColumnAligns();
    QList<int> getColumnWidths();
    int lastFieldNumber() const;
    bool isValid() const;
    bool isColumnRequired(int column) const;
    bool isRowRequired(int row) const;

    QString rowHeaderAlign() const { return m_rowHeaderAlign; }
    int rowHeaderWidth() const { return m_rowHeaderWidth; }
    bool isVertical() const { return m_vertical; }
    bool hasRowBorder() const { return m_rowBorder; }
    bool hasColumnBorder() const { return m_columnBorder; }
    const QList<int> &fields() const { return m_fields; }
    const QList<bool> &showLabels() const { return m_showLabels; }
    QString titleColor() const { return m_titleColor; }
    QString cornerColor() const { return m_cornerColor; }
    const QStringList &rowHeaderColors() const { return m_rowHeaderColors; }
    const QStringList &columnHeaderColors() const { return m_columnHeaderColors; }
    const QStringList &fieldColors() const { return m_fieldColors; }
    int staticWidth() const { return m_staticWidth; }

    int rowCount() const { return int(m_rowHeaders.size()); }
    int columnCount() const { return int(m_columnHeaders.size()); }

private:
    void copyFrom(const Table &other);
    // Index of a cell in the cell lists, or -1 outside the grid.
    int cellIndex(int row, int column) const;
    bool isFieldRequired(int absoluteNumber, bool &found) const;
    bool isLineRequired(int index, bool isColumn) const;

    QString m_name;
    QString m_title;
    QString m_cornerText;
    QString m_rowHeaderAlign = QStringLiteral("left");
    int m_rowHeaderWidth = 0;
    bool m_fresh = true;
    bool m_vertical = false;
    bool m_rowBorder = false;
    bool m_columnBorder = false;
    QList<int> m_fields;
    QStringList m_customTexts;
    QList<bool> m_showLabels;
    QStringList m_rowHeaders;
    QStringList m_columnHeaders;
    QList<int> m_columnWidths;
    QStringList m_columnAligns;
    QString m_titleColor;
    QString m_cornerColor;
    QStringList m_rowHeaderColors;
    QStringList m_columnHeaderColors;
    QStringList m_fieldColors;
    QPointer<Table> m_linkedTable;
    QPointer<Plate> m_plate;
    int m_staticWidth = 0;
};

Q_DECLARE_METATYPE(Table)
