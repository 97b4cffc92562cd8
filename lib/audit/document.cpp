#include "audit/document.h"

#include <QPageSize>

Document::Document(QObject *parent)
    : QTextDocument(parent)
{
    setDocumentMargin(50);
    setPageSize(QPageSize::size(QPageSize::Letter, QPageSize::Point));
}

#include "moc_document.cpp"
