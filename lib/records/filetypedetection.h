#pragma once

#include <QByteArray>
#include <QString>

// Recognises attached documents and media by their leading bytes, whatever
// their file names say.

// A lower-case file-name extension ("pdf", "png", "dcm" ...), empty when unknown.
QString detectImageFileType(const QByteArray &bytes);
// The same for audio and video files ("mp4", "wav", "mkv" ...).
QString detectMediaFileType(const QByteArray &bytes);
// "CRF", "PDF", "DCM", "IMG" or "AV" for a file type; empty for an empty type.
QString mediaCategory(const QString &type);
