#include "model/reqlist.h"

#include "net/db.h"

ReqList::ReqList(DB *db, QObject *parent)
    : QObject(parent), m_db(db)
{
}

void ReqList::cancelAll()
{
    if (DB *db = m_db.data()) {
        for (int id : std::as_const(m_ids))
            db->cancelRequest(id);
    }
    m_ids.clear();
}

#include "moc_reqlist.cpp"
