#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include "model/qcproblementry.h"

class QTextStream;

// The study's query categories: the nine pre-defined ones (1-6 for problems on
// a field, 21-23 for missing pages and overdue visits) and the study's own
// (30-99) from its query category map file. Entries are kept in code order;
// lists shown to users follow the sort codes.
class QCProblemMap
{
    Q_DECLARE_TR_FUNCTIONS(QCProblemMap)

public:
    QCProblemMap();
    ~QCProblemMap();
    QCProblemMap(const QCProblemMap &) = delete;
    QCProblemMap &operator=(const QCProblemMap &) = delete;

    void resetToDefaults();
    // Reads a query category map file; messages() then holds its diagnostics.
    void read(QTextStream &stream);
    bool addLine(const QString &codeText, const QString &labelText, const QString &autoResolveText,
                 const QString &sortText);
    bool addEntry(qint32 code, const QString &label, qint32 autoResolve, qint32 sortCode);

    QString getLabel(qint32 code) const;
    qint32 codeForLabel(const QString &label) const;
    bool hasCode(qint32 code) const;
    bool hasUserCodes() const;
    static bool isUserCode(qint32 code) { return code >= 30 && code <= 99; }
    // The page categories: Missing Page, Overdue Visit, EC Missing Page.
    static bool isSystemCode(qint32 code) { return code >= 21 && code <= 23; }
    static bool isPredefinedCode(qint32 code);
    bool isAutoResolve(qint32 code) const;

    QList<qint32> getCodes(bool includeSystem) const;
    QStringList getLabels(bool includeSystem) const;
    QString getCodesText(bool includeSystem) const;
    QList<qint32> getCodesByCode(bool includeSystem) const;
    QString getCodesByCodeText(bool includeSystem) const;
    QList<qint32> getCodesExcept(const QList<qint32> &codes) const;
    QList<qint32> orderCodes(const QList<qint32> &codes) const;
    // "Label(code), ..." for the codes of a range text.
    QString describeCodes(const QString &rangeText) const;
    static QString codesToText(const QList<qint32> &codes);

    const QString &messages() const { return m_messages; }
    const QList<QCProblemEntry *> &entries() const { return m_entries; }

private:
    const QCProblemEntry *entry(qint32 code) const;
    void addMessage(const QString &text);

    QString m_messages;
    QList<QCProblemEntry *> m_entries;
    QStringList m_builtInLabels;
};
