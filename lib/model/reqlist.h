#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class DB;

// The ids of a study's requests still waiting for their replies, so that a
// failure can cancel the rest.
class ReqList : public QObject
{
    Q_OBJECT

public:
    explicit ReqList(DB *db, QObject *parent = nullptr);

    void append(int id) { m_ids.append(id); }
    void remove(int id) { m_ids.removeOne(id); }
    bool contains(int id) const { return m_ids.contains(id); }
    bool isEmpty() const { return m_ids.isEmpty(); }
    void clear() { m_ids.clear(); }
    // Asks the connection to drop every pending request; their replies never arrive.
    void cancelAll();

private:
    QList<int> m_ids;
    QPointer<DB> m_db;
};
