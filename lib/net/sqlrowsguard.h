#pragma once

#include "net/sqlvalue.h"

// Deletes the rows of a row list at the end of a scope.
class SqlRowsGuard
{
public:
    explicit SqlRowsGuard(SqlRowList &rows) : m_rows(rows) {}
    ~SqlRowsGuard()
    {
        qDeleteAll(m_rows);
        m_rows.clear();
    }
    SqlRowsGuard(const SqlRowsGuard &) = delete;
    SqlRowsGuard &operator=(const SqlRowsGuard &) = delete;

private:
    SqlRowList &m_rows;
};
