#include "net/ztsqlite.h"

#include <sqlite3.h>

ZTsqlite::ZTsqlite(const QString &path, QObject *parent)
    : QObject(parent), m_path(path)
{
}

ZTsqlite::~ZTsqlite()
{
    close();
}

bool ZTsqlite::open(bool readOnly)
{
    close();
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3 *connection = nullptr;
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &connection, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(connection);
        m_lastError = tr("Error opening database: %1").arg(m_path);
        return false;
    }
    m_connection = connection;
    // Another program writing the same file makes us wait for its lock instead
    // of dropping our write.
    sqlite3_busy_timeout(m_connection, m_busyTimeoutMs);
    return true;
}

void ZTsqlite::close()
{
    m_boundRows = nullptr;
    finalizeStatement();
    if (m_connection) {
        sqlite3_close(m_connection);
        m_connection = nullptr;
    }
}

bool ZTsqlite::isOpen() const
{
    return m_connection != nullptr;
}

void ZTsqlite::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_connection)
        sqlite3_busy_timeout(m_connection, m_busyTimeoutMs);
}

bool ZTsqlite::exec(const QString &sql)
{
    QByteArray bytes = sql.toUtf8();
    m_lastError.clear();
    m_isQuery = false;
    finalizeStatement();

    if (!m_connection) {
        setExecError(tr("database is not open"));
        return false;
    }

    // Table definitions are kept by SQLite as written; one-line text keeps the
    // stored schema plain whatever the layout of the source.
    const QString trimmed = sql.trimmed();
    if (trimmed.startsWith(QLatin1String("CREATE "), Qt::CaseInsensitive))
        bytes = trimmed.simplified().toUtf8();

    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_connection, bytes.constData(), int(bytes.size()), &m_statement, &tail)
        != SQLITE_OK) {
        setExecError();
        finalizeStatement();
        return false;
    }
    if (!m_statement) {
        setExecError(tr("no statement to run"));
        return false;
    }

    // Whatever the statement's first word, it is a query when it returns columns.
    m_isQuery = sqlite3_column_count(m_statement) > 0;

    if (sqlite3_bind_parameter_count(m_statement) > 0) {
        const bool ok = runBoundRows();
        if (!m_isQuery)
            finalizeStatement();
        return ok;
    }

    if (m_isQuery)
        return true;

    const int rc = sqlite3_step(m_statement);
    bool ok = true;
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        setExecError();
        ok = false;
    }
    finalizeStatement();
    return ok;
}

bool ZTsqlite::execBound(const QString &sql, const SqlRowList &rows)
{
    m_boundRows = &rows;
    const bool ok = exec(sql);
    m_boundRows = nullptr;
    return ok;
}

bool ZTsqlite::runBoundRows()
{
    if (!m_boundRows)
        return true;
    for (const SqlRow *row : *m_boundRows) {
        if (!row || row->isEmpty())
            continue;
        if (!bindRow(*row))
            return false;
        if (m_isQuery)
            continue;
        const int rc = sqlite3_step(m_statement);
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            setExecError();
            sqlite3_reset(m_statement);
            return false;
        }
        sqlite3_reset(m_statement);
    }
    return true;
}

bool ZTsqlite::bindRow(const SqlRow &row)
{
    sqlite3_reset(m_statement);
    const int count = sqlite3_bind_parameter_count(m_statement);
    for (int i = 0; i < count; ++i) {
        const int index = i + 1;
        int rc = SQLITE_OK;
        const SqlValue *value = sqlRowValue(&row, i);
        const QByteArray bytes = value ? value->toByteArray() : QByteArray();
        if (!value || bytes.isEmpty()) {
            rc = sqlite3_bind_null(m_statement, index);
        } else if (value->type == SqlValue::Blob) {
            rc = sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
        } else {
            bool parsed = false;
            if (value->type == SqlValue::Integer) {
                const qlonglong number = bytes.toLongLong(&parsed);
                if (parsed)
                    rc = sqlite3_bind_int64(m_statement, index, number);
            } else if (value->type == SqlValue::Float) {
                const double number = bytes.toDouble(&parsed);
                if (parsed)
                    rc = sqlite3_bind_double(m_statement, index, number);
            }
            if (!parsed)
                rc = sqlite3_bind_text(m_statement, index, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            setExecError();
            return false;
        }
    }
    return true;
}

static SqlValue columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        const int type = sqlite3_column_type(statement, column) == SQLITE_INTEGER
                ? SqlValue::Integer : SqlValue::Float;
        return SqlValue(type, QString::fromUtf8(text, size));
    }
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return SqlValue(SqlValue::Text, QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return SqlValue(SqlValue::Blob, QByteArray(blob, sqlite3_column_bytes(statement, column)));
    }
    default:
        return SqlValue(SqlValue::Text, QString());
    }
}

int ZTsqlite::fetchRows(SqlRowList &rows)
{
    if (!m_connection)
        return 0;
    if (m_statement) {
        const int columns = sqlite3_column_count(m_statement);
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            auto *row = new SqlRow;
            row->reserve(columns);
            for (int c = 0; c < columns; ++c)
                row->append(columnValue(m_statement, c));
            rows.append(row);
        }
    }
    return int(rows.size());
}

int ZTsqlite::fetchFirstValue(SqlValue &value)
{
    value = SqlValue();
    SqlRowList rows;
    SqlRowsGuard guard(rows);
    const int count = fetchRows(rows);
    finalizeStatement();
    if (const SqlValue *first = rows.isEmpty() ? nullptr : sqlRowValue(rows.first(), 0))
        value = *first;
    return count;
}

bool ZTsqlite::findTable(const QString &name, bool &exists)
{
    exists = false;
    SqlRow key { SqlValue(SqlValue::Text, name) };
    if (!execBound(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND upper(name)=upper(:v1)"),
                   SqlRowList { &key }))
        return false;
    SqlValue found;
    exists = fetchFirstValue(found) > 0;
    return true;
}

int ZTsqlite::fetchText(QByteArray &out, bool &isBlob)
{
    if (!m_connection || !m_statement)
        return 0;
    isBlob = false;
    int count = 0;
    const int columns = sqlite3_column_count(m_statement);
    while (sqlite3_step(m_statement) == SQLITE_ROW) {
        ++count;
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(m_statement, c);
            if (type == SQLITE_BLOB) {
                const auto *blob = static_cast<const char *>(sqlite3_column_blob(m_statement, c));
                out = QByteArray(blob, sqlite3_column_bytes(m_statement, c));
                isBlob = true;
                continue;
            }
            if (type != SQLITE_NULL) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c));
                out.append(text, sqlite3_column_bytes(m_statement, c));
            }
            if (c < columns - 1)
                out.append('|');
        }
        if (!isBlob)
            out.append("\r\n");
    }
    finalizeStatement();
    return count;
}

int ZTsqlite::columnNames(QByteArray &out)
{
    if (!m_connection || !m_statement)
        return 0;
    const int columns = sqlite3_column_count(m_statement);
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out.append('|');
        out.append(sqlite3_column_name(m_statement, c));
    }
    return columns;
}

QString ZTsqlite::lastError() const
{
    return m_lastError;
}

bool ZTsqlite::isQuery() const
{
    return m_isQuery;
}

QString ZTsqlite::path() const
{
    return m_path;
}

void ZTsqlite::finalizeStatement()
{
    if (m_statement) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

void ZTsqlite::setExecError()
{
    setExecError(QString::fromUtf8(sqlite3_errmsg(m_connection)));
}

void ZTsqlite::setExecError(const QString &reason)
{
    m_lastError = tr("Error executing SQL: %1").arg(reason);
}

#include "moc_ztsqlite.cpp"
