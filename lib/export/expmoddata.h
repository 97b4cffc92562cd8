#pragma once

#include "reports/viewentry.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Module;
class ModuleRef;
class ModuleRow;
class QTextStream;
class Study;

// The rows of one module built from the record lines of the plates that carry it: one row
// per module instance per record, with the record's key fields, the module's name, number
// and instance, the instance's field values and the record's two stamps; the record's
// queries and reasons go to the row that shows their field. The module views read the rows,
// look them up by key, and refresh the rows of one record after an edit.
//
// Readers never give events a turn while they build rows: nothing can clear the rows
// under a reader that is still filling them.
class ExpModData : public QObject
{
    Q_OBJECT

public:
    explicit ExpModData(QObject *parent = nullptr);
    ~ExpModData() override;

    void setStudy(Study *study);
    void setViewMap(const ViewEntryHash *views) { m_views = views; }
    QString errorString() const { return m_error; }

    // Clears, then finds the module's instances on the plates the user may see; false with
    // the reason ("Study not set yet.", "Module %1 does not exist.", or empty for a module
    // without fields or plates).
    bool prepareModule(int moduleNumber, bool includeQueries);
    // The plates to ask for, narrowed to the named view's plates when it names some.
    QList<int> platesToRequest(const QString &viewName) const;
    // The rows of one plate's reply; the number of rows made.
    int readPlateData(int plate, QTextStream &stream);
    // The rows of one record fetched again (hint: the row shown, -1 none); false when the
    // plate carries no instance of the module.
    bool updateRecordRows(qint64 subject, int visit, int plate, QTextStream &stream, int rowHint);
    void attachQuery(const QString &line, bool search);
    void attachReason(const QString &line, bool search);
    // Fills the current rows with the rows of the key; sorted: by bisection of the rows read.
    bool findRows(qint64 subject, int visit, int plate, bool sorted);
    int rowIndex(qint64 subject, int visit, int plate, int moduleNumber, int instance) const;

    const QList<ModuleRow *> &moduleRows() const { return m_rows; }
    const QList<ModuleRow *> &currentRows() const { return m_current; }
    const QList<ModuleRef *> *instancesOn(int plate) const;
    int moduleNumber() const { return m_moduleNumber; }
    void sortRows();
    void clear();

private:
    int fieldCount() const;
    QList<ModuleRow *> makeRows(int plate, const QStringList &values);
    void refill(ModuleRow *row, const QStringList &values) const;
    static void blank(ModuleRow *row);
    void sortRange(qsizetype from, qsizetype to);
    template<typename Item>
    void attach(const QString &line, bool search);

    QPointer<Study> m_study;
    QString m_error;
    const ViewEntryHash *m_views = nullptr;
    bool m_includeQueries = true;
    int m_moduleNumber = 0;
    QPointer<Module> m_module;
    QList<ModuleRow *> m_rows;
    QList<ModuleRow *> m_current;
    qsizetype m_blockStart = 0;
    bool m_plateSearch = false;
    QMap<int, QList<ModuleRef *>> m_instances;
};
