#pragma once

#include "audit/auditline.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTextStream;
class Study;

// Reads an "audittrace" reply into parsed lines and shows each as display columns.
class AuditBase : public QObject
{
    Q_OBJECT
public:
    explicit AuditBase(QObject *parent = nullptr);
    ~AuditBase() override;

    void setStudy(Study *study);
    Study *study() const;

    // Appends the lines of the stream; call clear() before reading a new reply.
    void readAudit(QTextStream &stream, bool keepFieldLines);
    static AuditLine *parseLine(const QString &text);
    void clear();
    const AuditLine *line(int index) const;
    const QList<AuditLine *> &lines() const { return m_lines; }
    const QMap<int, QByteArray> &fieldLines() const { return m_fieldLines; }

    QString levelLabel(int level) const;
    QString categoryLabel(const AuditLine *line) const;
    QString categoryLabel(const QString &codeText) const;
    // The 17 display texts of a line joined with "|".
    QString lineText(const AuditLine *line, bool attributeLabels) const;

protected:
    QPointer<Study> m_study;
    QStringList m_titles;

private:
    void attachReasons();

    QList<AuditLine *> m_lines;
    QMap<int, QByteArray> m_fieldLines;
};
