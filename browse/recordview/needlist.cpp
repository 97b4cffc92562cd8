#include "recordview/needlist.h"

#include "recordview/needentry.h"

namespace {

QString stored(const QString &text, bool emptyIsAll)
{
    if ((emptyIsAll && text.isEmpty()) || text.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("*");
    return text;
}

} // namespace

NeedList::~NeedList()
{
    clear();
}

bool NeedList::add(int action, const QString &visits, const QString &plates, bool pending)
{
    if (action < 0 || action > 5) {
        errorText = QStringLiteral("Invalid action specified: ") + QString::number(action);
        return false;
    }
    return addEntry(action, visits, plates, pending, false);
}

bool NeedList::addPageMark(const QString &visits, const QString &plates, bool pending, bool deferred)
{
    return addEntry(99, visits, plates, pending, deferred);
}

bool NeedList::addEntry(int action, const QString &visits, const QString &plates, bool pending, bool deferred)
{
    const QString visitsText = stored(visits, false);
    // An action without plates acts on the visit itself (the record tree's visit
    // rows ask for such entries); an added-page mark without plates means every plate.
    const QString platesText = stored(plates, action == 99);
    if (visitsText.isEmpty()) {
        errorText = QStringLiteral("No visits specified.");
        return false;
    }
    auto *entry = new NeedEntry;
    entry->action = action;
    entry->visitOnly = platesText.isEmpty();
    entry->deferred = deferred;
    entry->visitsValid = entry->visits.parse(visitsText);
    if (entry->visitsValid && !entry->visitOnly)
        entry->platesValid = entry->plates.parse(platesText);
    if (!entry->visitsValid || !entry->platesValid) {
        errorText = entry->visitsValid ? QStringLiteral("Invalid plates specified: '") + plates + QStringLiteral("'.")
                                       : QStringLiteral("Invalid visits specified: '") + visits + QStringLiteral("'.");
        delete entry;
        return false;
    }
    entry->visitsText = visitsText;
    entry->platesText = platesText;
    if (pending) {
        pendingEntries.append(entry);
    } else {
        entries.append(entry);
        changed = true;
    }
    return true;
}

void NeedList::commitPending()
{
    if (!pendingEntries.isEmpty())
        changed = true;
    entries.append(pendingEntries);
    pendingEntries.clear();
}

void NeedList::discardPending()
{
    qDeleteAll(pendingEntries);
    pendingEntries.clear();
}

void NeedList::clear()
{
    changed = false;
    qDeleteAll(entries);
    entries.clear();
    discardPending();
}

bool NeedList::matches(const NeedEntry *entry, int visit, int plate)
{
    if (plate > 0)
        return !entry->visitOnly && entry->visits.contains(quint32(visit)) && entry->plates.contains(quint32(plate));
    return entry->visitOnly && entry->visits.contains(quint32(visit));
}

const NeedEntry *NeedList::find(int visit, int plate, bool includePending) const
{
    if (includePending) {
        for (auto it = pendingEntries.crbegin(); it != pendingEntries.crend(); ++it) {
            if (!(*it)->deferred && matches(*it, visit, plate))
                return *it;
        }
    }
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (!(*it)->deferred && matches(*it, visit, plate))
            return *it;
    }
    return nullptr;
}

void NeedList::activate(int visit, int plate)
{
    for (auto it = pendingEntries.rbegin(); it != pendingEntries.rend(); ++it) {
        if (matches(*it, visit, plate)) {
            (*it)->deferred = false;
            return;
        }
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (matches(*it, visit, plate)) {
            (*it)->deferred = false;
            return;
        }
    }
}
