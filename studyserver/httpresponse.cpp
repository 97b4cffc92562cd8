#include "httpresponse.h"

namespace {

// Line breaks and other control characters in a phrase or a header value would let it
// end the line early; they become blanks.
QByteArray lineSafe(const QByteArray &text)
{
    QByteArray safe = text;
    for (char &c : safe) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            c = ' ';
    }
    return safe;
}

} // namespace

QByteArray HttpResponse::standardReason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 423: return "Locked";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
    }
}

QByteArray HttpResponse::toBytes(bool keepAlive) const
{
    const QByteArray phrase = reason.isEmpty() ? standardReason(status) : lineSafe(reason);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + phrase + "\r\n";
    for (const auto &header : headers) {
        if (header.first.compare("Content-Length", Qt::CaseInsensitive) == 0
            || header.first.compare("Connection", Qt::CaseInsensitive) == 0)
            continue;
        out += lineSafe(header.first) + ": " + lineSafe(header.second) + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    out += body;
    return out;
}
