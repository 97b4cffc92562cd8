#include "base/subjectaliastable.h"

#include "base/characterclasses.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr quint64 kLargestSubjectId = Q_UINT64_C(0xFFFFFFFFFFFF);
constexpr int kMostAliasCharacters = 30;

// Byte-wise with bytes unsigned; a shorter text sorts before a longer one it begins.
int compareAliases(const QByteArray &a, const QByteArray &b)
{
    const int common = int(qMin(a.size(), b.size()));
    const int c = std::memcmp(a.constData(), b.constData(), size_t(common));
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Index of the first used slot not less than the key, in [0, count].
int lowerBoundById(const SubjectAliasTable *table, quint64 id)
{
    const auto begin = table->byId.cbegin();
    const auto it = std::lower_bound(begin, begin + table->count, id,
                                     [](const SubjectAliasEntry *e, quint64 key) { return e->id < key; });
    return int(it - begin);
}

int lowerBoundByAlias(const SubjectAliasTable *table, const QByteArray &alias)
{
    const auto begin = table->byAlias.cbegin();
    const auto it = std::lower_bound(begin, begin + table->count, alias,
                                     [](const SubjectAliasEntry *e, const QByteArray &key) {
                                         return compareAliases(e->alias, key) < 0;
                                     });
    return int(it - begin);
}

int findById(const SubjectAliasTable *table, quint64 id)
{
    const int at = lowerBoundById(table, id);
    return (at < table->count && table->byId.at(at)->id == id) ? at : -1;
}

int findByAlias(const SubjectAliasTable *table, const QByteArray &alias)
{
    const int at = lowerBoundByAlias(table, alias);
    return (at < table->count && compareAliases(table->byAlias.at(at)->alias, alias) == 0) ? at : -1;
}

void removeSlot(QVector<SubjectAliasEntry *> &index, int at, int count)
{
    for (int i = at; i + 1 < count; ++i)
        index[i] = index[i + 1];
    index[count - 1] = nullptr;
}

void insertSlot(QVector<SubjectAliasEntry *> &index, int at, int count, SubjectAliasEntry *entry)
{
    for (int i = count; i > at; --i)
        index[i] = index[i - 1];
    index[at] = entry;
}

bool isForbiddenAliasByte(unsigned char byte)
{
    static const char kForbidden[] = "|\"#%&*,/;<>?[\\]`";
    return std::memchr(kForbidden, byte, sizeof(kForbidden) - 1) != nullptr;
}

} // namespace

SubjectAliasTable *subjectAliasTableNew()
{
    auto *table = new (std::nothrow) SubjectAliasTable;
    if (!table)
        return nullptr;
    table->byId.fill(nullptr, table->capacity);
    table->byAlias.fill(nullptr, table->capacity);
    return table;
}

int isValidSubjectId(quint64 id)
{
    return id >= 1 && id <= kLargestSubjectId ? 1 : 0;
}

int isValidAliasText(const char *text)
{
    if (!text || !*text)
        return 0;
    if (utf8Length(text) > kMostAliasCharacters)
        return 0;
    if (isPunctuationOrSymbol(qint32(static_cast<signed char>(text[0]))))
        return 0;
    for (const char *p = text; *p; ++p) {
        if (isWhiteSpaceChar(qint32(static_cast<signed char>(*p))))
            return 0;
        if (isForbiddenAliasByte(static_cast<unsigned char>(*p)))
            return 0;
    }
    return 1;
}

int subjectAliasTableAdd(SubjectAliasTable *table, quint64 id, const char *alias)
{
    if (!table || !isValidSubjectId(id) || !isValidAliasText(alias))
        return 0;
    const QByteArray aliasText(alias);
    if (findById(table, id) >= 0 || findByAlias(table, aliasText) >= 0)
        return 0;

    if (table->count == table->capacity) {
        table->capacity += SubjectAliasTable::kGrowth;
        table->byId.resize(table->capacity, nullptr);
        table->byAlias.resize(table->capacity, nullptr);
    }

    auto *entry = new SubjectAliasEntry{id, aliasText};
    insertSlot(table->byId, lowerBoundById(table, id), table->count, entry);
    insertSlot(table->byAlias, lowerBoundByAlias(table, aliasText), table->count, entry);
    ++table->count;
    return 1;
}

void subjectAliasTableClear(SubjectAliasTable *table)
{
    if (!table)
        return;
    for (int i = 0; i < table->count; ++i) {
        delete table->byId[i];
        table->byId[i] = nullptr;
        table->byAlias[i] = nullptr;
    }
    table->count = 0;
}

void subjectAliasTableFree(SubjectAliasTable *table)
{
    subjectAliasTableClear(table);
    delete table;
}

QByteArray subjectAliasTableAliasOf(const SubjectAliasTable *table, quint64 id)
{
    if (!table)
        return QByteArray("");
    const int at = findById(table, id);
    return at >= 0 ? table->byId.at(at)->alias : QByteArray("");
}

quint64 subjectAliasTableIdOf(const SubjectAliasTable *table, const char *alias)
{
    if (!table || !alias || !*alias)
        return 0;
    const int at = findByAlias(table, QByteArray(alias));
    return at >= 0 ? table->byAlias.at(at)->id : 0;
}

QByteArray subjectAliasTableDisplayText(const SubjectAliasTable *table, quint64 id)
{
    const QByteArray alias = subjectAliasTableAliasOf(table, id);
    return alias.isEmpty() ? QByteArray::number(qint64(id)) : alias;
}

std::unique_ptr<SubjectAliasEntry> subjectAliasTableDetach(SubjectAliasTable *table, quint64 id)
{
    if (!table)
        return nullptr;
    const int idAt = findById(table, id);
    if (idAt < 0)
        return nullptr;
    SubjectAliasEntry *entry = table->byId.at(idAt);
    if (!entry->alias.isEmpty()) {
        const int aliasAt = findByAlias(table, entry->alias);
        if (aliasAt >= 0)
            removeSlot(table->byAlias, aliasAt, table->count);
    }
    removeSlot(table->byId, idAt, table->count);
    --table->count;
    return std::unique_ptr<SubjectAliasEntry>(entry);
}

int subjectAliasTableRemove(SubjectAliasTable *table, quint64 id)
{
    return subjectAliasTableDetach(table, id) ? 1 : 0;
}

int subjectAliasTableReplace(SubjectAliasTable *table, quint64 id, const char *alias)
{
    if (!table || !isValidAliasText(alias) || findById(table, id) < 0)
        return 0;
    // Checked before the old entry goes, so a refused alias leaves the subject's own.
    const int holder = findByAlias(table, QByteArray(alias));
    if (holder >= 0 && table->byAlias.at(holder)->id != id)
        return 0;
    subjectAliasTableRemove(table, id);
    return subjectAliasTableAdd(table, id, alias);
}
