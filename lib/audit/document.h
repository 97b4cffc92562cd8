#pragma once

#include <QString>
#include <QTextDocument>

// The laid-out text of a subject's printable change history.
class Document : public QTextDocument
{
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);

    QString printedAt; // "yyyy-MM-dd HH:mm:ss" of the last build
};
