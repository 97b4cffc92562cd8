#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class Field;

// The coding table of a field: for each box (counted from 0 in table order)
// the code stored in the record when the box is chosen, its label and its
// sub-label. The design client derives its editing class from this one.
class FieldCodings : public QObject
{
    Q_OBJECT

public:
    FieldCodings() = default;
    // Copies are plain values of the table (the maps are shared until changed).
    FieldCodings(const FieldCodings &other);
    FieldCodings &operator=(const FieldCodings &other);
    ~FieldCodings() override = default;

    virtual QList<int> boxes() const;
    virtual bool isLabelUnique(const QString &label, int exceptBox, bool ignoreBlank) const;
    virtual bool isSubLabelUnique(const QString &subLabel, int exceptBox, bool ignoreBlank) const;
    virtual bool isCodeUnique(qint16 code, int exceptBox) const;
    virtual int nextBox() const;

    // Label or sub-label of a box, translated for the field when one is given.
    QString getLabel(int box, bool &found, const Field *field = nullptr) const;
    QString getSubLabel(int box, bool &found, const Field *field = nullptr) const;
    bool setLabel(int box, const QString &text);
    void setSubLabel(int box, const QString &text) { subLabels.insert(box, text); }
    void setCode(int box, qint16 code) { boxCodes.insert(box, code); }
    bool hasCode(int box) const { return boxCodes.contains(box); }
    // The code of a box, 0 when it has none.
    qint16 code(int box) const { return boxCodes.value(box, 0); }
    // The code stored for a value (a box index); found tells whether there is one,
    // and the code is 0 when there is not.
    qint16 codeForValue(int value, bool *found) const;
    int count() const { return int(boxCodes.size()); }
    bool isEmpty() const { return boxCodes.isEmpty(); }

    // Removes every box numbered n or above.
    void truncate(int n);
    bool isEqual(const FieldCodings &other) const;
    void assignFrom(const FieldCodings &other);
    bool hasUniqueCodes() const;
    bool hasUniqueLabels(bool ignoreBlank) const;
    void clear();

    QMap<int, qint16> boxCodes;
    QMap<int, QString> labels;
    QMap<int, QString> subLabels;
};
