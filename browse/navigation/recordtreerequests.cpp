// The record tree's half of the road from the server: sending its requests,
// filing them with their items, waiting, and reading the replies into the items.
#include "navigation/recordtree.h"

#include "model/pagemap.h"
#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "net/db.h"
#include "net/dbevent.h"
#include "net/zteventloop.h"
#include "records/edcuserperm.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"
#include "recordview/needlist.h"
#include "widgets/busyform.h"
#include "widgets/mesgform.h"

#include <QDateTime>
#include <QTextStream>

bool RecordTree::connectionReady() const
{
    return study && study->getDB() && study->getDB()->isConnected();
}

bool RecordTree::loginAuthorized() const
{
    return connectionReady() && !DB::isSessionLost();
}

int RecordTree::sendAndWait(int requestId, RecordTreeItem *item)
{
    pendingRequests.insert(requestId, item);
    ++waitDepth;
    const int status = waitLoop->exec(QEventLoop::ExcludeUserInputEvents, true);
    lastWaitStatus = status;
    --waitDepth;
    if (waitDepth == 0 && !graveyard.isEmpty())
        QTimer::singleShot(0, this, &RecordTree::emptyGraveyard);
    // A reply that never came ends the wait too; its item must not find it later.
    pendingRequests.remove(requestId);
    return isGone(item) ? ItemGone : status;
}

RecordTreeItem *RecordTree::takePending(int requestId)
{
    return pendingRequests.take(requestId);
}

void RecordTree::discardItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    forgetPending(item);
    if (waitDepth == 0) {
        delete item;
        return;
    }
    if (QTreeWidgetItem *parent = item->parent())
        parent->removeChild(item);
    else if (item->treeWidget() == this)
        takeTopLevelItem(indexOfTopLevelItem(item));
    graveyard.append(item);
}

void RecordTree::discardChildren(QTreeWidgetItem *item)
{
    if (!item)
        return;
    while (item->childCount() > 0)
        discardItem(item->child(item->childCount() - 1));
}

void RecordTree::clearTree()
{
    while (topLevelItemCount() > 0)
        discardItem(topLevelItem(topLevelItemCount() - 1));
}

void RecordTree::emptyGraveyard()
{
    if (waitDepth > 0)
        return;
    qDeleteAll(graveyard);
    graveyard.clear();
}

bool RecordTree::requestSubjectList(RecordTreeItem *siteItem)
{
    if (!connectionReady())
        return false;
    const int site = siteItem->text(ColKey).toInt();
    const int status = sendAndWait(study->getDB()->getSubjectList(this, quint32(site)), siteItem);
    return status == 200 || status == 404;
}

bool RecordTree::requestRecordList(RecordTreeItem *subjectItem)
{
    if (!connectionReady())
        return false;
    const qint64 subject = subjectItem->text(ColKey).toLongLong();
    const int status = sendAndWait(study->getDB()->getRecordList(this, quint64(subject), true), subjectItem);
    return status == 200 || status == 404;
}

int RecordTree::requestRecord(RecordTreeItem *plateItem)
{
    if (!loginAuthorized())
        return 602;
    const qint64 subject = subjectIdOf(plateItem);
    const int visit = plateItem->text(ColVisit).toInt();
    const int plate = plateItem->text(ColKey).toInt();
    plateItem->level.clear();
    return sendAndWait(study->getDB()->getRecord(this, quint64(subject), quint32(plate), quint32(visit)), plateItem);
}

bool RecordTree::event(QEvent *e)
{
    if (e->type() != DBEvent::EventType)
        return ZTtreeWidget::event(e);
    auto *reply = static_cast<DBEvent *>(e);
    if (unattendedRequests.remove(reply->id))
        return true;
    const int status = reply->status;
    const QString &kind = reply->kind;
    QString error;

    if (status != 200 && (kind.isEmpty() || kind == QLatin1String("application/json"))) {
        busyTimer.stop();
        busyForm->close();
        if (status != 404)
            error = reply->text;
        takePending(reply->id);
        emit RequestProcessed(status);
        if (!quietErrors && !error.isEmpty() && status != 409)
            emit RequestError(error);
        return true;
    }

    RecordTreeItem *item = nullptr;
    if (kind == QLatin1String("nimbrel/patientlist") || kind == QLatin1String("nimbrel/recordlist")
        || kind == QLatin1String("nimbrel/record") || kind == QLatin1String("nimbrel/incomingreceipt")) {
        item = takePending(reply->id);
        if (status == 200 && item) {
            QTextStream stream(reply->body());
            if (kind == QLatin1String("nimbrel/patientlist"))
                readSubjectList(stream, item);
            else if (kind == QLatin1String("nimbrel/recordlist"))
                readRecordList(stream, item);
            else if (kind == QLatin1String("nimbrel/record"))
                readRecord(stream, item);
            else
                readIncomingReceipt(stream, item);
        } else if (status != 200 && (status != 404 || kind == QLatin1String("nimbrel/incomingreceipt"))) {
            error = reply->text;
        }
        emit RequestProcessed(status);
        if (!error.isEmpty() && !quietErrors)
            emit RequestError(error);
        return true;
    }
    if (kind == QLatin1String("nimbrel/audittrace")) {
        item = pendingRequests.value(reply->id);
        emit RequestProcessed(status);
        if (status == 200 && item)
            showAuditTrace(qUncompress(reply->body()), item);
        else if (status != 200 && status != 404)
            error = reply->text;
        takePending(reply->id);
        if (!error.isEmpty())
            emit RequestError(error);
        return true;
    }
    if (kind == QLatin1String("nimbrel/lock")) {
        takePending(reply->id);
        emit RequestProcessed(status);
        return true;
    }
    return false;
}

void RecordTree::readSubjectList(QTextStream &stream, RecordTreeItem *siteItem)
{
    if (itemLevel(siteItem) != 0 || !study)
        return;
    setUpdatesEnabled(false);
    const int site = siteItem->text(ColKey).toInt();
    const SiteRecord *entry = study->siteList() ? study->siteList()->getSite(site) : nullptr;
    const int wanted = qMin(study->pidCount(), 10);
    EdcUserPerm *perm = study->permissions();
    qint64 high = -1;
    // Subjects new to the tree are made apart from it and put in by runs: a view
    // takes a run of rows far faster than one row at a time.
    QList<RecordTreeItem *> fresh;
    const QModelIndex siteIndex = indexFromItem(siteItem);
    while (!stream.atEnd()) {
        const QStringList fields = stream.readLine().split(QLatin1Char('|'));
        bool ok = false;
        const qint64 subject = fields.value(0).trimmed().toLongLong(&ok);
        if (!ok || !perm || !perm->hasSubject(quint64(subject)))
            continue;
        localSubjectIds.removeAll(subject);
        if (subject < 0)
            continue;
        const QString key = subjectKey(subject);
        int at = 0;
        RecordTreeItem *item = findSubjectPlace(siteItem, key, &at);
        const bool listed = item != nullptr;
        if (!item && !fresh.isEmpty() && fresh.last()->text(ColKey) == key)
            item = fresh.last();
        if (!item) {
            item = new RecordTreeItem();
            fresh.append(item);
        }
        static const int codes[] = {5, 2, 3, 4};
        const int code = fields.value(1).trimmed().toInt(&ok);
        fillSubjectItem(item, site, subject, QString::number(ok && code >= 0 && code <= 3 ? codes[code] : 0));
        if (listed) {
            // By row number: the rows do not move before the new subjects go in.
            if (isRowHidden(at, siteIndex))
                setRowHidden(at, siteIndex, false);
            updateSubjectState(item, 0);
        }
        high = qMax(high, subject);
    }
    insertSubjectItems(siteItem, fresh);
    if (entry && wanted > 0) {
        int made = 0;
        for (const auto &range : entry->subjects.ranges()) {
            if (qint64(range.high) <= high)
                continue;
            for (quint64 id = qMax<quint64>(range.low, quint64(high + 1)); id <= range.high && made < wanted; ++id) {
                if (perm && perm->hasSubject(id)) {
                    insertSubjectItem(siteItem, qint64(id));
                    ++made;
                }
            }
            if (made >= wanted)
                break;
        }
    }
    for (int i = int(localSubjectIds.size()) - 1; i >= 0; --i) {
        const qint64 subject = localSubjectIds.at(i);
        if (!entry || !entry->subjects.contains(quint64(subject)))
            continue;
        RecordTreeItem *item = insertSubjectItem(siteItem, subject);
        if (itemStatus(item) != 0)
            localSubjectIds.removeAt(i);
    }
    setUpdatesEnabled(true);
}

void RecordTree::readRecordList(QTextStream &stream, RecordTreeItem *subjectItem)
{
    subjectBuilt = false;
    if (itemLevel(subjectItem) != 1 || !study)
        return;
    EdcUserPerm *perm = study->permissions();
    VisitMap *map = study->visitMap();
    while (!stream.atEnd()) {
        const QStringList fields = stream.readLine().split(QLatin1Char('|'));
        if (fields.size() < 5)
            continue;
        const qint64 subject = fields.at(0).toLongLong();
        const int visit = fields.at(1).toInt();
        const int plate = fields.at(2).toInt();
        const int status = fields.at(3).toInt();
        const int level = fields.at(4).toInt();
        if (status == 4 || status == 5 || status == 6 || status == 9 || !perm
            || !perm->canGetAtLevel(quint64(subject), visit, plate, level))
            continue;
        if (!study->getPlate(plate)) {
            // One page of a plate this client does not know must not hide the
            // subject's other pages: the line is passed over.
            qDebug("Error: invalid plate number %d in the record list of subject %lld, visit %d", plate,
                   static_cast<long long>(subject), visit);
            continue;
        }
        // A subject's lines come visit by visit: the map is searched once per visit.
        const VisitRecord *line = visitLineOf(visit);
        readingVisit = visit;
        readingLine = line;
        RecordTreeItem *visitItem = nullptr;
        const qsizetype known = visitOrder.indexOf(visit);
        if (known >= 0) {
            visitItem = child(subjectItem, int(known));
            if (visitItem && actionRules && line && line->hasTildeRange) {
                actionRules->add(5, QString::number(visit), QString(), false);
                // The binder hid each page of the range's first visit by a rule of its
                // own, which a rule for the whole visit does not reach: a page with a
                // record is shown by a rule of its own too, or it could never be reached.
                actionRules->add(5, QString::number(visit), QString::number(plate), false);
            }
            if (!visitItem) {
                visitItem = insertVisitItem(subjectItem, visit, int(known));
                if (visitItem)
                    addVisitMapPlates(visitItem, visit, false);
            }
        } else {
            int at = -1;
            if (line) {
                for (int i = 0; i < visitOrder.size(); ++i) {
                    const int number = visitOrder.at(i);
                    if (line->visits.contains(number)) {
                        if (at < 0)
                            at = i;
                        if (visit < number)
                            break;
                        at = i + 1;
                    } else if (at >= 0) {
                        break;
                    }
                }
            }
            if (at < 0)
                at = int(visitOrder.size());
            visitOrder.insert(at, visit);
            visitItem = insertVisitItem(subjectItem, visit, at);
            if (!visitItem)
                continue;
            addVisitMapPlates(visitItem, visit, false);
        }
        if (!visitItem)
            continue;
        RecordTreeItem *plateItem = insertPlateItem(visitItem, visit, plate);
        if (!plateItem)
            continue;
        plateItem->level = status >= 0 && status <= 3 ? QString::number(level) : QString();
        if (line && line->combineRange && line->visits.size() >= 2 && line->visits.first() == visit)
            setCycleVisits(visitItem, line->visits);
        showVisit(visitItem, false, false, -1);
        Record *record = newBlankRecord(subject, plate, visit, status, level);
        record->isNew = false;
        delete plateItem->record.data();
        setPlateRecord(plateItem, record);
        if (fields.size() >= 7) {
            const bool viewOnlyFor = perm->canSeeBlinded(quint64(subject), visit, plate);
            for (int i = 5; i + 1 < fields.size(); i += 2) {
                if (!fields.at(i).isEmpty())
                    record->setField(fields.at(i).toInt(), fields.at(i + 1));
            }
            if (fields.size() % 2 == 0 && !fields.last().isEmpty())
                record->setField(fields.last().toInt(), QString());
            if (!(optionFlags & PlateNumbersOnly)) {
                const QString label = study->pageMap()->getPageLabel(study->getPlate(plate), visit, QString(), record,
                                                                     viewOnlyFor, -1);
                plateItem->setText(ColPlateLabel, label);
                plateItem->setToolTip(ColLabel, label);
                plateItem->setText(ColLabel, (optionFlags & PlateLabelsOnly)
                                                     ? label
                                                     : QString::number(plate) + QStringLiteral(" : ") + label);
            }
        }
        updatePlateState(plateItem, 0);
    }
    readingVisit = -1;
    readingLine = nullptr;
    // The subject's summary once, not once per visit.
    for (int i = 0; i < subjectItem->childCount(); ++i)
        updateVisitItemState(child(subjectItem, i), 0, false);
    if (subjectItem->childCount() > 0) {
        summarizeSubjectState(subjectItem);
        if (lockedItem && lockedItem->parent() == subjectItem)
            emit RecordStatusMessage(QString(), false);
        viewport()->update();
    }
    for (int i = 0; i < subjectItem->childCount(); ++i) {
        RecordTreeItem *visitItem = child(subjectItem, i);
        const int number = visitItem->text(ColKey).toInt();
        const VisitRecord *line = map->getVisit(number);
        if (!line)
            continue;
        if (line->combineRange && line->visits.size() >= 2 && line->visits.first() == number)
            setCycleVisits(visitItem, line->visits);
        if (!line->hasVisitList)
            continue;
        const int next = map->nextListedVisit(number);
        if (next == number)
            continue;
        RecordTreeItem *after = child(subjectItem, i + 1);
        if (after) {
            if (after->text(ColKey).toInt() != next) {
                const VisitRecord *afterLine = map->getVisit(after->text(ColKey).toInt());
                if (afterLine == line || itemStatus(visitItem) != 0)
                    addVisit(subjectItem, next, false, i + 1);
            }
        } else {
            if (itemStatus(visitItem) == 0)
                break;
            addVisit(subjectItem, next, false, i + 1);
        }
    }
    mergeCycleVisits(subjectItem, true);
    subjectBuilt = true;
    renumberBinder(subjectItem);
}

void RecordTree::readRecord(QTextStream &stream, RecordTreeItem *plateItem)
{
    if (itemLevel(plateItem) != 3)
        return;
    const int plate = plateItem->text(ColKey).toInt();
    const int visit = plateItem->text(ColVisit).toInt();
    const qint64 subject = subjectIdOf(plateItem);
    bool dataSeen = false;
    bool querySeen = false;
    Record *made = nullptr;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.startsWith(QLatin1String("d|"))) {
            const QString body = line.mid(2);
            if (!body.startsWith(QLatin1Char('0'))) {
                delete plateItem->record.data();
                made = new Record(body);
                setPlateRecord(plateItem, made);
            } else if (plateItem->record) {
                plateItem->record->clearQueries();
                plateItem->record->clearReasons();
                plateItem->record->setLostRecord(new LOST_record(body));
            }
            plateItem->level = line.section(QLatin1Char('|'), 2, 2);
            dataSeen = true;
        } else if (line.startsWith(QLatin1String("q|"))) {
            querySeen = true;
            if (plateItem->record)
                plateItem->record->addQuery(new QC_record(line.mid(2)));
        } else if (line.startsWith(QLatin1String("r|"))) {
            if (plateItem->record)
                plateItem->record->addReason(new RSN_record(line.mid(2)));
        } else if (line.startsWith(QLatin1String("i|")) && made) {
            const QString key = line.section(QLatin1Char('|'), 3, 3);
            if (!made->imageIdSet().contains(key))
                made->imageIdSet().insert(key, new Record(line.mid(2)));
        }
    }
    if (!dataSeen && querySeen && plateItem->record) {
        plateItem->record->setFieldInt(0, 8);
        plateItem->record->setFieldInt(1, 0);
        plateItem->record->isNew = true;
        plateItem->setText(ColStatus, QStringLiteral("1"));
    } else if (!dataSeen && !querySeen && itemStatus(plateItem) != 0) {
        delete plateItem->record.data();
        setPlateRecord(plateItem, newBlankRecord(subject, plate, visit, 3, 0));
        plateItem->setText(ColStatus, QStringLiteral("0"));
    }
    updatePlateState(plateItem, 0);
    updateVisitState(asItem(plateItem->parent()), 0, false);
    if (!study || !study->isOpen())
        return;
    EdcUserPerm *perm = study->permissions();
    const bool viewOnlyFor = perm && perm->canSeeBlinded(quint64(subject), visit, plate);
    const QString label = study->pageMap()->getPageLabel(study->getPlate(plate), visit, QString(),
                                                         plateItem->record, viewOnlyFor, -1);
    plateItem->setToolTip(ColLabel, label);
    plateItem->setText(ColPlateLabel, label);
    RecordTreeItem *visitItem = asItem(plateItem->parent());
    if (visitItem->cycleVisits.size() >= 2) {
        if (optionFlags & PlateLabelsOnly)
            plateItem->setText(ColLabel, label);
        else if (optionFlags & PlateNumbersOnly)
            plateItem->setText(ColLabel, QStringLiteral("%1: %2").arg(visit).arg(plate));
        else
            plateItem->setText(ColLabel, QStringLiteral("%1: %2: %3").arg(visit).arg(plate).arg(label));
    } else if (optionFlags & PlateLabelsOnly) {
        plateItem->setText(ColLabel, label);
    } else if (optionFlags & PlateNumbersOnly) {
        plateItem->setText(ColLabel, QString::number(plate));
    } else {
        plateItem->setText(ColLabel, QStringLiteral("%1: %2").arg(plate).arg(label));
    }
}

void RecordTree::readIncomingReceipt(QTextStream &stream, RecordTreeItem *plateItem)
{
    const QString id = plateItem->record ? plateItem->record->imageId() : QString();
    const int page = id.mid(9).toInt();
    QStringList fields;
    while (!stream.atEnd())
        fields += stream.readLine().split(QLatin1Char('|'));
    if (fields.size() < 3)
        return;
    const QDateTime time = QDateTime::fromString(fields.at(1), Qt::TextDate);
    const QString arrival = time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : fields.at(1);
    QString text = tr("<b>Image:</b> %1").arg(id);
    text += tr("<br><b>Page:</b> %1 of %2").arg(page).arg(fields.at(2));
    text += tr("<br><b>Sender:</b> %1").arg(fields.at(0));
    text += tr("<br><b>Arrival:</b> %1").arg(arrival);
    pageContextText = text.remove(QLatin1Char('"'));
}

void RecordTree::slotRequestError(const QString &errstr)
{
    if (errstr.isEmpty())
        return;
    MesgForm form(this);
    form.setWindowTitle(QCoreApplication::applicationName() + tr(" - Error"));
    form.setMessage(errstr, true);
    form.setIconType(3);
    form.setMinimumSize(form.sizeHint());
    form.exec();
}
