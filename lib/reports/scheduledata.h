#pragma once

#include "reports/schedulerows.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTextStream;
class Study;
class XlsxWriter;

// One answer of the server's "scheduleinfo" command: the visit schedule of a
// set of subjects with their missing plates, unexpected visits, cycles and
// outstanding queries. It computes no schedule: every date and count comes
// from the server; it keeps the rows, answers their cells, names the query
// categories and writes the schedule workbook.
class ScheduleData : public QObject
{
    Q_OBJECT

public:
    // Sheet bits of the workbook's flags; each sheet's band bit is 12 above it.
    enum Sheet : quint32 {
        SubjectSheet = 0x01,
        VisitSheet = 0x02,
        UnexpectedSheet = 0x04,
        MissingSheet = 0x08,
        CycleSheet = 0x10,
        CycleVisitSheet = 0x20,
        CorrectionSheet = 0x40,
        ClarificationSheet = 0x80,
    };
    static constexpr int kBandShift = 12;

    explicit ScheduleData(QObject *parent = nullptr);
    ~ScheduleData() override;

    void setStudy(Study *study);
    // Replaces every row with those of the reply (decompressed, UTF-8).
    void parseReply(QTextStream &stream);
    void clear();
    bool hasData() const;
    // The display name of a query category code.
    QString categoryLabel(int code) const;
    // Writes the schedule workbook; returns the error text, empty on success.
    QString writeWorkbook(QString &error, const QString &path, const QString &selection, const QString &date,
                          quint32 flags, bool colourByStatus, const QString &style, bool showAlias);
    // The style specification of the workbooks, shared by the process.
    static QString currentStyleSpec();
    static QString defaultStyleSpec();

    QList<ScheduleSubjectRow *> subjectRows;
    QList<ScheduleVisitRow *> visitRows;
    QList<ScheduleUnexpectedRow *> unexpectedRows;
    QList<ScheduleMissingRow *> missingRows;
    QList<ScheduleCycleRow *> cycleRows;
    QList<ScheduleCycleVisitRow *> cycleVisitRows;
    QList<ScheduleQueryRow *> correctionQueries;
    QList<ScheduleQueryRow *> clarificationQueries;

    QStringList subjectTitles;
    QStringList visitTitles;
    QStringList unexpectedTitles;
    QStringList missingTitles;
    QStringList cycleTitles;
    QStringList cycleVisitTitles;
    QStringList queryTitles;

private:
    struct SheetPlan;
    void completeMissingRow(ScheduleMissingRow *row) const;
    void writeSummary(XlsxWriter &writer, const QString &selection, const QString &date, quint32 flags);
    void writeSheet(XlsxWriter &writer, const SheetPlan &plan, quint32 flags, bool colourByStatus, bool showAlias,
                    quint32 summaryRow);
    QString subjectText(qint64 subject) const;

    QPointer<Study> m_study;
};
