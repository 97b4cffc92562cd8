#pragma once

#include "net/certificateasker.h"

#include <QStringList>

// Answers the connection's certificate questions as the test tells it and
// keeps what it was asked, as a user at the dialog would see it.
class ScriptedAsker : public CertificateAsker
{
public:
    bool askToContinue(const QString &title, const QString &message) override;

    bool answer = false;
    QStringList titles;
    QStringList messages;
};
