#pragma once

#include "treefixture.h"

#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "model/field.h"
#include "recordview/datawidget.h"
#include "recordview/imgview.h"
#include "records/record.h"

#include <QSignalSpy>
#include <QStringList>

// The record view on the demo study of the local study server, its pages
// opened through the real record tree; messages the view shows are kept.
struct ViewFixture : TreeFixture
{
    std::unique_ptr<ImgView> view;
    QStringList messages;

    bool startView(QString *error)
    {
        if (!start(error))
            return false;
        return openView(error);
    }

    bool openView(QString *error)
    {
        view.reset();
        if (!open(server.userName(), error))
            return false;
        view = std::make_unique<ImgView>();
        view->setMessenger([this](const QString &title, const QString &text) { messages << title + ": " + text; });
        view->setStudy(session->study());
        view->setMode(EditMode);
        view->setLevel(1);
        view->lockMode = LockSubject;
        view->resize(900, 700);
        messages.clear();
        return true;
    }

    // Opens the page through the tree and shows it in the view; null when the tree refused.
    RecordTreeItem *showPage(int site, qint64 subject, int visit, int plate)
    {
        QSignalSpy selected(tree.get(), &RecordTree::PlateSelected);
        if (!tree->goToPlate(site, subject, visit, plate))
            return nullptr;
        RecordTreeItem *item = tree->currentPlateItem();
        bool readOnly = false;
        if (!selected.isEmpty())
            readOnly = selected.last().at(1).toBool();
        view->modified = false;
        view->showPlate(plate, item, readOnly, true, true);
        return item;
    }

    FieldWidget *widget(int fieldNumber) const
    {
        return view->currentCanvas() ? view->currentCanvas()->fieldWidgetForNumber(fieldNumber) : nullptr;
    }

    // A value as the user leaves it in the field.
    void type(int fieldNumber, const QString &text)
    {
        FieldWidget *field = widget(fieldNumber);
        QVERIFY2(field, qPrintable(QStringLiteral("no field %1").arg(fieldNumber)));
        QVERIFY(field->assignValue(text).isEmpty());
        field->modified = true;
        Q_EMIT field->ValueChanged(field);
    }

    // The lines of the one "putrecord" the server received since the last clearRequests().
    QStringList putRecordLines(QByteArray *body = nullptr) const
    {
        const QList<ReceivedRequest> puts = server.requests(QStringLiteral("putrecord"));
        if (puts.size() != 1)
            return {QStringLiteral("%1 putrecord requests").arg(puts.size())};
        if (body)
            *body = puts.first().decodedBody;
        QStringList lines = QString::fromUtf8(puts.first().decodedBody).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};
