#pragma once

#include <QString>

class DB;

// What the export engine needs of a server session: the live connection to send its
// commands through (with the engine as the replies' receiver) and a wait that runs until
// the engine reports the reply's status. The console session and the browse client's
// session both provide it.
class ExportSession
{
public:
    virtual ~ExportSession();

    // The connection, or null when there is none.
    virtual DB *connection() const = 0;
    // A live, logged-in connection with an open study.
    virtual bool isConnected() const = 0;
    // Runs until the engine's RequestProcessed; true when the status was 200.
    virtual bool waitReply() = 0;
    // The name the user logged in with.
    virtual QString loginName() const = 0;
};
