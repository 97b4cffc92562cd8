#pragma once

#include <QByteArray>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QStringList>

// The study's translations file: source texts with their wording in further
// languages, optionally limited to some plates by a scope.
class Translation : public QObject
{
    Q_OBJECT

public:
    explicit Translation(QObject *parent = nullptr);

    // Replaces the content; false with errorString() on an invalid header.
    bool load(const QByteArray &bytes, bool scopedKeys);
    void clear();
    bool addEntry(const QString &key, const QStringList &fields, bool replace);
    static QString makeKey(const QString &source, const QString &scope);
    // The translation of the text for a language column (2 and on), or the
    // trimmed text. The key names where the text is used ("PLATE:<n>").
    QString translateAt(const QString &text, const QString &key, int column) const;
    QString translate(const QString &text, const QString &key, const QString &language) const;
    int languageIndex(const QString &name) const;
    QStringList languages() const;
    QString errorString() const { return m_error; }
    static QString plateRangeOfScope(const QString &scope);

private:
    QString m_error;
    QStringList m_languages;
    QMultiHash<QString, QStringList> m_table;
};
