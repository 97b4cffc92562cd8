#pragma once

#include "net/sqlrowsguard.h"
#include "net/sqlvalue.h"

#include <QObject>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// The one wrapper through which the programs read and write their local SQLite
// files: one connection, at most one held statement, values bound as parameters.
// Failures are a false result (or a zero count) and a text in lastError().
class ZTsqlite : public QObject
{
    Q_OBJECT

public:
    // How long a statement waits for another connection's lock before it fails.
    static constexpr int kDefaultBusyTimeoutMs = 10000;

    explicit ZTsqlite(const QString &path, QObject *parent = nullptr);
    ~ZTsqlite() override;

    bool open(bool readOnly);
    void close();
    bool isOpen() const;

    // Prepares and runs one statement. A statement that returns columns is a
    // query: it is held unstepped for fetchRows(), fetchText() or columnNames().
    bool exec(const QString &sql);
    // As exec(), binding each row's values to the parameters in order; a write
    // runs once per row, a query is held with the last row's values.
    bool execBound(const QString &sql, const SqlRowList &rows);

    int fetchRows(SqlRowList &rows);
    // Runs the held query to its end and lets it go; value becomes the first
    // column of its first row (an empty value without rows). Returns the
    // number of rows.
    int fetchFirstValue(SqlValue &value);
    int fetchText(QByteArray &out, bool &isBlob);
    int columnNames(QByteArray &out);

    // Whether the file holds a table of that name in any letter case; false
    // when the question itself fails (lastError() says why).
    bool findTable(const QString &name, bool &exists);

    QString lastError() const;
    bool isQuery() const;
    QString path() const;

    void setBusyTimeout(int milliseconds);

private:
    bool runBoundRows();
    bool bindRow(const SqlRow &row);
    void finalizeStatement();
    void setExecError();
    void setExecError(const QString &reason);

    sqlite3 *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_path;
    QString m_lastError;
    bool m_isQuery = false;
    const SqlRowList *m_boundRows = nullptr;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
};
