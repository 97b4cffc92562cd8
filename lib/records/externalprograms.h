#pragma once

#include <QString>

// The programs' ways out: the page converter ZTgs (Ghostscript's command-line
// options), mail through the mpack tool, the addresses of the on-line manuals,
// and the small XML status replies of some server commands.

QString converterProgram();
// Converts a document to PostScript or PDF through the converter. Paths go as
// separate, absolute arguments; no shell is involved. False with a message.
bool convertToPostScript(const QString &input, const QString &output, QString &message);
bool convertToPdf(const QString &input, const QString &output, QString &message);
// How long a conversion may run before the converter is stopped (default ten minutes).
void setConverterTimeLimit(int milliseconds);
int converterTimeLimit();

// Not available on this platform: always false with "Not supported platform.".
bool sendMailWithMpack(const QString &recipients, const QString &subject, const QString &body,
                       const QString &attachment, QString &message);

// The web folder under which each release's manuals are published.
QString documentationBaseAddress();
void setDocumentationBaseAddress(const QString &address);
// The manual page of a program ("ZTbrowse", "ZTdesign" ...); empty for other names.
QString helpAddress(const QString &program, const QString &page);

// Reads "<SUCCESS>yes</SUCCESS>" or an "ERROR" text from a status reply.
bool readSuccessReply(const QString &reply, bool &success, QString &error);
