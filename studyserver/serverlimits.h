#pragma once

#include <QtGlobal>

// What the local study server grants one client before it protects itself: times a
// connection may take, how many connections it serves, how much of a request and of
// unsent replies it holds, and how fast failed logins are checked. The defaults suit a
// server on loopback; tests set short times.
struct ServerLimits
{
    // A TLS handshake that has not ended by then gives its connection up.
    int handshakeTimeoutMs = 10000;
    // A request's head and body must have arrived this long after its first byte (408).
    int requestTimeoutMs = 30000;
    // A kept-alive connection without a request, or a client that stops reading its
    // replies, is closed after this long.
    int idleTimeoutMs = 60000;
    // Connections served at once; one more is answered 503 and closed.
    int maxConnections = 256;
    // A connection is not read while more of its replies than this wait to be sent.
    qint64 maxUnsentBytes = 1024 * 1024;
    // Largest body of a request with a live session (or one a script answers) and of any
    // other request (413).
    qint64 maxBodyBytes = 64LL * 1024 * 1024;
    qint64 maxAnonymousBodyBytes = 64 * 1024;
    // Largest body after "&compressed" is undone (413).
    qint64 maxInflatedBytes = 64LL * 1024 * 1024;
    // Failed logins from one address: this many at once, then one more per interval;
    // further attempts wait their turn instead of costing a password hash each.
    int failedLoginBurst = 10;
    int failedLoginIntervalMs = 200;
    // A session unused for this long has ended (401).
    int sessionIdleSeconds = 60 * 60;
};
