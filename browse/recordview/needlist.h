#pragma once

#include <QList>
#include <QString>

struct NeedEntry;

// Which visits and plates the study's edit checks (ztneed) or the user (adding
// pages) asked to be shown, hidden, required or otherwise treated in the record
// tree, for the subject being worked on. Entries made while a page is entered
// stay pending until it is saved. Owns its entries.
class NeedList
{
public:
    NeedList() = default;
    ~NeedList();
    NeedList(const NeedList &) = delete;
    NeedList &operator=(const NeedList &) = delete;

    bool add(int action, const QString &visits, const QString &plates, bool pending);
    bool addPageMark(const QString &visits, const QString &plates, bool pending, bool deferred);
    void commitPending();
    void discardPending();
    void clear();
    // The newest entry (pending ones first when asked) that rules a page (plate
    // above 0) or a visit (plate 0 or less); null when none.
    const NeedEntry *find(int visit, int plate, bool includePending) const;
    void activate(int visit, int plate);
    bool isChanged() const { return changed && !entries.isEmpty(); }
    void setChanged(bool on) { changed = on; }
    int count() const { return int(entries.size() + pendingEntries.size()); }

    QList<NeedEntry *> entries;
    QList<NeedEntry *> pendingEntries;
    QString errorText;

private:
    bool addEntry(int action, const QString &visits, const QString &plates, bool pending, bool deferred);
    static bool matches(const NeedEntry *entry, int visit, int plate);

    bool changed = false;
};
