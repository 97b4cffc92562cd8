#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class PageData;
class Study;

// One PageData per plate for a whole batch run, made on first use.
class PageDataMap : public QObject
{
    Q_OBJECT

public:
    explicit PageDataMap(Study *study, QObject *parent = nullptr);
    ~PageDataMap() override;

    PageData *pageData(int plateNumber);

private:
    QPointer<Study> m_study;
    QHash<int, PageData *> m_pages;
};
