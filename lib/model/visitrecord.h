#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class EdcUserPerm;

// One visit line of the visit map, filtered by the user's permissions as it is
// read: the visits and plates the user may not see never enter it.
class VisitRecord : public QObject
{
    Q_OBJECT

public:
    VisitRecord(EdcUserPerm *permissions, const QString &line);

    // The label with its visit placeholders filled in for that visit number.
    QString getLabel(int visit) const;
    // The label (translated when the flag text is not empty) without its placeholders.
    QString labelWithoutPlaceholders(const QString &translate) const;
    bool isRequiredPlate(int plate) const { return requiredPlates.contains(plate); }
    bool isOptionalPlate(int plate) const { return optionalPlates.contains(plate); }
    bool isSinglePlate(int plate) const { return plate > 0 && plate == missedPlate; }
    QList<int> allPlates() const;
    bool hasAccessiblePlate(quint64 subject) const;
    // Every type but optional, early termination and abort is expected.
    bool isExpectedType() const;

    // Fills the visit placeholders ("%S", "%{S}", "%{S.n}", "%{n.S}", "%{S.a.b}")
    // of a UTF-8 pattern; Z is the visit written with leading zeros to width
    // digits, and "%{S.n}" takes at most maxTail digits.
    static QByteArray expandVisitPlaceholders(const QByteArray &pattern, int visit, int width, int maxTail);
    // Appends the slice a "%{S.a.b}" at index i asks of the padded visit number (b digits from
    // digit a); false, with nothing appended, when the text there is no such placeholder.
    static bool appendVisitSlice(const QByteArray &pattern, int i, const QByteArray &padded, int width,
                                 QByteArray &out);

    int visitNumber = -1;
    QString type;
    QString label;
    QString visitText;
    bool valid = false;
    bool hasVisitList = false;
    bool hasTildeRange = false;
    bool combineRange = false;
    QList<int> visits;
    QList<int> requiredPlates;
    QList<int> optionalPlates;
    QList<int> orderPlates;
    QPointer<EdcUserPerm> permissions;
    int missedPlate = 0;
    int refPlate = 0;
    QString refField;
    int dueDays = 0;
    int overdueDays = 0;
    QString termination;
    int cycleNumber = 0;

private:
    QString translatedLabel() const;
    QList<int> visiblePlates(const QString &field) const;
    bool plateVisible(int plate) const;
};
