#include "fields/lutform.h"

#include "fields/lutmodel.h"
#include "fields/luttable.h"
#include "base/splitsearchwords.h"
#include "model/lutdata.h"
#include "model/lutmap.h"
#include "model/study.h"
#include "net/db.h"
#include "net/ztsqlite.h"
#include "net/dbevent.h"
#include "net/zteventloop.h"
#include "widgets/askform.h"
#include "widgets/mesgform.h"

#include "ui_lutform.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextStream>

namespace {

// The matching modes of the dialog and of the stored preference.
const int kAllTerms = 0;
const int kAnyTerm = 1;
const int kWholeCell = 2;

QString dialogTitle()
{
    return QStringLiteral("ZTbrowse") + LutForm::tr(" - ZTlookup");
}

} // namespace

LutForm::LutForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LutForm>())
{
    ui->setupUi(this);
    setWindowTitle(dialogTitle());
    setAttribute(Qt::WA_QuitOnClose, false);
    ui->lutStack->setFocusPolicy(Qt::NoFocus);
    ui->selTbl->verticalHeader()->hide();
    ui->selTbl->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->selTbl->horizontalHeader()->setStretchLastSection(true);
    m_okButton = ui->buttonBox->button(QDialogButtonBox::Ok);
    m_allFieldsButton = ui->buttonBox->button(QDialogButtonBox::Apply);
    m_cancelButton = ui->buttonBox->button(QDialogButtonBox::Cancel);
    m_okButton->setText(tr("&OK"));
    m_allFieldsButton->setText(tr("&Show All Fields"));
    m_cancelButton->setText(tr("&Cancel"));
    const int height = ui->splitter->sizeHint().height();
    ui->splitter->setSizes({height * 30 / 100, height * 70 / 100});

    connect(m_okButton, &QPushButton::clicked, this, &LutForm::slotOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &LutForm::reject);
    connect(ui->findBtn, &QPushButton::clicked, this, &LutForm::slotFind);
    connect(ui->nextBtn, &QPushButton::clicked, this, &LutForm::slotFindNext);
    connect(ui->refreshBtn, &QPushButton::clicked, this, &LutForm::slotRefresh);
    connect(ui->selTbl, &QTableWidget::cellChanged, this, &LutForm::slotUpdateSearchField);
    connect(ui->filterBtn, &QPushButton::clicked, this, &LutForm::slotDoFilter);
    connect(ui->resetBtn, &QPushButton::clicked, this, &LutForm::slotResetFilter);
    connect(m_allFieldsButton, &QPushButton::clicked, this, &LutForm::slotShowAllFields);
    connect(ui->findVal, &QLineEdit::textChanged, this, &LutForm::slotEnableFind);
    connect(this, &LutForm::RequestError, this, &LutForm::slotRequestError);

    m_waitLoop = new ZTeventLoop(this);
    connect(this, &LutForm::RequestProcessed, m_waitLoop, &ZTeventLoop::slotQuit);
}

LutForm::~LutForm() = default;

void LutForm::setStudy(Study *study)
{
    m_study = study;
    m_waitLoop->setDB(study ? study->getDB() : nullptr);
}

void LutForm::setSettingsDatabase(ZTsqlite *database)
{
    m_settings = database;
    m_matching.setDatabase(database);
}

LutData *LutForm::table() const
{
    if (!m_study || !m_study->lutMap())
        return nullptr;
    return m_study->lutMap()->getLut(m_tableName);
}

// ---- fetching and showing a table ------------------------------------------------------------

void LutForm::endLongJob()
{
    if (!m_longJob)
        return;
    m_longJob = false;
    Q_EMIT RunLongJob(false);
}

bool LutForm::requestTable(const QString &name)
{
    m_tableName = name;
    DB *db = m_study ? m_study->getDB() : nullptr;
    if (!db || !db->isConnected())
        return false;
    m_longJob = true;
    Q_EMIT RunLongJob(true);
    QProgressDialog progress(tr("Loading..."), QString(), 0, 10, this);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(5000);
    connect(this, &LutForm::RequestProcessed, &progress, &QWidget::close);
    for (const int step : {0, 1, 4})
        progress.setValue(step);
    m_errorText.clear();
    db->getLookupTable(this, name, true, QString());
    progress.setValue(6);
    const int status = m_waitLoop->exec(QEventLoop::ExcludeUserInputEvents, true);
    if (status == 200) {
        for (const int step : {8, 9, 10})
            progress.setValue(step);
    }
    endLongJob();
    return status == 200;
}

bool LutForm::event(QEvent *event)
{
    if (event->type() != DBEvent::EventType)
        return QDialog::event(event);
    const auto *reply = static_cast<const DBEvent *>(event);
    m_errorText.clear();
    if (reply->kind.isEmpty() && reply->status != 200) {
        if (reply->status != 404) {
            m_errorText = tr("Unable to load lookup table '%1':<br>").arg(m_tableName)
                + tr("Pre-defined values in this table will not be available.");
            // An empty table is not asked for again.
            readTable(QByteArray());
        }
    } else if (reply->kind == QLatin1String("nimbrel/getlut")) {
        if (reply->status == 200)
            readTable(qUncompress(reply->body()));
        else if (reply->status != 404)
            m_errorText = reply->text;
    } else {
        // Any reply ends the wait; one of another kind brings no table.
        m_errorText = tr("Unable to load lookup table '%1':<br>").arg(m_tableName) + reply->text;
        finishReply(reply->status == 200 ? 500 : reply->status);
        return true;
    }
    finishReply(reply->status);
    return true;
}

void LutForm::finishReply(int status)
{
    Q_EMIT RequestProcessed(status);
    if (m_errorText.isEmpty())
        return;
    endLongJob();
    Q_EMIT RequestError(m_errorText);
}

void LutForm::readTable(const QByteArray &text)
{
    if (!m_study || !m_study->lutMap())
        return;
    LutMap *map = m_study->lutMap();
    LutData *lut = map->getLut(m_tableName);
    const bool fresh = !lut;
    if (fresh)
        lut = new LutData(m_tableName);
    lut->clear();
    QTextStream stream(text);
    lut->read(stream);
    if (fresh)
        map->addLut(lut);
}

void LutForm::showTable(const QString &name, bool reload)
{
    m_tableName = name;
    LutData *lut = table();
    LutTable *view = nullptr;
    for (int i = 0; i < ui->lutStack->count(); ++i) {
        auto *candidate = qobject_cast<LutTable *>(ui->lutStack->widget(i));
        if (candidate && candidate->objectName() == name)
            view = candidate;
    }
    if (view) {
        if (reload || view->lutData() != lut) {
            view->setLutData(lut);
            view->resizeColumnsToContents();
            view->resizeRowsToContents();
        }
    } else {
        Q_EMIT RunLongJob(true);
        view = new LutTable(ui->lutStack);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setWordWrap(false);
        view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        view->horizontalHeader()->setSectionsClickable(false);
        view->horizontalHeader()->setStretchLastSection(true);
        view->horizontalHeader()->setVisible(lut && lut->columnCount() >= 2);
        view->verticalHeader()->hide();
        view->setTabKeyNavigation(false);
        view->setFocusPolicy(Qt::StrongFocus);
        view->setObjectName(name);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        ui->lutStack->addWidget(view);
        view->setLutData(lut);
        view->resizeColumnsToContents();
        view->resizeRowsToContents();
        connect(view, &LutTable::CurrentRowChanged, this, &LutForm::slotUpdateSelTable);
        Q_EMIT RunLongJob(false);
    }
    ui->lutStack->setCurrentWidget(view);
    m_view = view;
    fillSelectionTable();
    m_allFieldsButton->setVisible(lut && lut->columnCount() > 2);
    setTabOrder();
}

void LutForm::prepareTable(const QString &name)
{
    bool fetched = false;
    if (!m_study || !m_study->lutMap() || !m_study->lutMap()->getLut(name))
        fetched = requestTable(name);
    showTable(name, fetched);
}

void LutForm::noteEntries(const QString &name)
{
    if (m_hadEntries.contains(name))
        return;
    const LutData *lut = table();
    m_hadEntries.insert(name, lut && lut->rowCount() > 0);
}

void LutForm::setTabOrder()
{
    QWidget::setTabOrder(ui->findVal, ui->selTbl);
    QWidget::setTabOrder(ui->selTbl, ui->findBtn);
    QWidget::setTabOrder(ui->findBtn, ui->nextBtn);
    QWidget::setTabOrder(ui->nextBtn, ui->filterBtn);
    QWidget::setTabOrder(ui->filterBtn, ui->resetBtn);
    QWidget::setTabOrder(ui->resetBtn, ui->lutStack);
    if (m_view) {
        QWidget::setTabOrder(ui->lutStack, m_view);
        QWidget::setTabOrder(m_view, m_okButton);
    }
    QWidget::setTabOrder(m_okButton, m_allFieldsButton);
    QWidget::setTabOrder(m_allFieldsButton, m_cancelButton);
}

// ---- the selection table of search columns -------------------------------------------------

void LutForm::fillSelectionTable()
{
    QTableWidget *selection = ui->selTbl;
    const QSignalBlocker quiet(selection);
    selection->clearSelection();
    selection->setRowCount(0);
    const LutData *lut = table();
    const int columns = lut ? lut->columnCount() : 0;
    m_checkedColumns = QList<bool>(columns, false);
    selection->setRowCount(columns);
    for (int i = 0; i < columns; ++i) {
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        m_checkedColumns[i] = lut->searchColumns().contains(i);
        check->setCheckState(m_checkedColumns.at(i) ? Qt::Checked : Qt::Unchecked);
        selection->setItem(i, 0, check);
        selection->setItem(i, 1, new QTableWidgetItem(lut->columnLabel(i)));
        selection->setItem(i, 2, new QTableWidgetItem(QString()));
    }
    if (columns >= 1) {
        slotUpdateSelTable();
        m_searchColumns.clear();
        for (int i = 0; i < columns; ++i) {
            if (selection->item(i, 0)->checkState() == Qt::Checked)
                m_searchColumns << i;
        }
        slotEnableFind();
        selection->resizeColumnsToContents();
        selection->resizeRowsToContents();
        selection->setCurrentCell(0, 1);
    }
    selection->setVisible(columns > 1);
}

void LutForm::slotSaveSelTableState()
{
    for (int i = 0; i < ui->selTbl->rowCount() && i < m_checkedColumns.size(); ++i)
        m_checkedColumns[i] = ui->selTbl->item(i, 0)->checkState() == Qt::Checked;
}

void LutForm::slotUpdateSelTable()
{
    const LutData *lut = table();
    QTableWidget *selection = ui->selTbl;
    if (!lut || selection->rowCount() != lut->columnCount() || m_checkedColumns.size() != lut->columnCount())
        return;
    if (!m_checkedColumns.contains(true) && !m_checkedColumns.isEmpty())
        m_checkedColumns[0] = true;
    const int current = m_view && m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
    const QSignalBlocker quiet(selection);
    for (int i = 0; i < selection->rowCount(); ++i) {
        selection->item(i, 0)->setCheckState(m_checkedColumns.at(i) ? Qt::Checked : Qt::Unchecked);
        selection->item(i, 2)->setText(current < lut->rowCount() ? lut->cell(current, i) : QString());
    }
}

void LutForm::slotUpdateSearchField(int row, int col)
{
    if (col != 0)
        return;
    // Every column can be searched, however many the table has.
    if (row >= 0 && row < m_checkedColumns.size())
        m_checkedColumns[row] = ui->selTbl->item(row, 0)->checkState() == Qt::Checked;
    m_searchColumns.clear();
    for (int i = 0; i < ui->selTbl->rowCount(); ++i) {
        if (ui->selTbl->item(i, 0) && ui->selTbl->item(i, 0)->checkState() == Qt::Checked)
            m_searchColumns << i;
    }
    slotEnableFind();
}

void LutForm::slotEnableFind()
{
    const LutData *lut = table();
    const bool enabled = !ui->findVal->text().trimmed().isEmpty() && !m_searchColumns.isEmpty() && lut
        && lut->rowCount() > 0;
    ui->findBtn->setEnabled(enabled);
    ui->nextBtn->setEnabled(enabled);
}

// ---- searching and filtering -----------------------------------------------------------------

int LutForm::matchingMode() const
{
    if (ui->onlyCk->isChecked())
        return kWholeCell;
    if (ui->findAllCB->isChecked())
        return kAllTerms;
    return kAnyTerm;
}

void LutForm::checkMatchingMode(int mode)
{
    if (mode == kAnyTerm)
        ui->findAnyCB->setChecked(true);
    else if (mode == kAllTerms)
        ui->findAllCB->setChecked(true);
    else
        ui->onlyCk->setChecked(true);
}

bool LutForm::cellMatches(const QString &cell, const QStringList &terms, const QString &text, int mode) const
{
    switch (mode) {
    case kAllTerms:
        if (terms.isEmpty())
            return false;
        for (const QString &term : terms) {
            if (!cell.contains(term, Qt::CaseInsensitive))
                return false;
        }
        return true;
    case kAnyTerm:
        for (const QString &term : terms) {
            if (cell.contains(term, Qt::CaseInsensitive))
                return true;
        }
        return false;
    default:
        return cell.compare(terms.size() == 1 ? terms.first() : text, Qt::CaseInsensitive) == 0;
    }
}

bool LutForm::searchFrom(const QStringList &terms, const QString &text, int row, int column, bool backwards)
{
    const LutData *lut = table();
    if (!lut || !m_view)
        return false;
    const int rows = lut->rowCount();
    const int columns = lut->columnCount();
    const int mode = matchingMode();
    const int step = backwards ? -1 : 1;
    for (int r = row; r >= 0 && r < rows; r += step) {
        const int first = r == row ? column : (backwards ? columns - 1 : 0);
        for (int c = first; c >= 0 && c < columns; c += step) {
            if (!m_searchColumns.contains(c) || !cellMatches(lut->cell(r, c), terms, text, mode))
                continue;
            m_view->setCurrentIndex(m_view->lutModel()->index(r, c));
            m_view->viewport()->update();
            m_view->setFocus();
            return true;
        }
    }
    return false;
}

bool LutForm::search(const QString &text, int row, int column, bool withPrompt, bool backwards)
{
    const QStringList terms = splitSearchWords(text.trimmed());
    if (searchFrom(terms, text.trimmed(), row, column, backwards))
        return true;
    const LutData *lut = table();
    if (!withPrompt || !lut)
        return false;
    const int lastRow = lut->rowCount() - 1;
    const int lastColumn = lut->columnCount() - 1;
    const bool fromEdge = backwards ? (row == lastRow && column == lastColumn) : (row == 0 && column == 0);
    const auto notFound = [this] {
        MesgForm message(this);
        message.setWindowTitle(windowTitle());
        message.setMessage(tr("Search pattern not found."));
        message.exec();
    };
    if (fromEdge) {
        notFound();
        return false;
    }
    AskForm question(this);
    if (backwards)
        question.setMessage(windowTitle(), tr("Search reached the beginning of the lookup table."),
                            tr("OK to search from the end?"));
    else
        question.setMessage(windowTitle(), tr("Searching reached the end of the lookup table."),
                            tr("OK to search from the beginning?"));
    question.setButtonText(tr("OK"), tr("Cancel"));
    if (question.exec() != QDialog::Accepted)
        return false;
    if (searchFrom(terms, text.trimmed(), backwards ? lastRow : 0, backwards ? lastColumn : 0, backwards))
        return true;
    notFound();
    return false;
}

QString LutForm::findText()
{
    const LutData *lut = table();
    if (m_searchColumns.isEmpty() || !m_view)
        return QString();
    slotSaveSelTableState();
    const QString text = ui->findVal->text().trimmed();
    if (!lut || lut->rowCount() == 0 || lut->columnCount() == 0)
        return QString();
    return text;
}

void LutForm::slotFind()
{
    const QString text = findText();
    if (text.isEmpty())
        return;
    const LutData *lut = table();
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    const int start = current < 0 || current >= lut->rowCount() - 1 ? 0 : current + 1;
    search(text, start, 0, true, false);
}

void LutForm::slotFindNext()
{
    const QString text = findText();
    if (text.isEmpty())
        return;
    const LutData *lut = table();
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
    const int start = current <= 0 ? lut->rowCount() - 1 : current - 1;
    search(text, start, lut->columnCount() - 1, true, true);
}

void LutForm::slotDoFilter()
{
    LutData *lut = table();
    if (!m_view || !lut)
        return;
    const QString text = ui->findVal->text().trimmed();
    const int mode = matchingMode();
    slotSaveSelTableState();
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
    if (text.isEmpty() || m_searchColumns.isEmpty()) {
        m_view->clearFilter();
        ui->filterLbl->clear();
    } else {
        const int matches = lut->filter(m_searchColumns, text, mode);
        m_view->refreshRows();
        ui->filterLbl->setText(tr("%1 match").arg(matches));
        m_view->selectRow(current < lut->rowCount() ? current : 0);
    }
    slotEnableFind();
    slotUpdateSelTable();
    m_view->resizeRowsToContents();
    m_okButton->setEnabled(lut->rowCount() > 0);
}

void LutForm::slotResetFilter()
{
    const LutData *lut = table();
    if (!m_view)
        return;
    m_view->clearFilter();
    m_view->clearSelection();
    ui->filterLbl->clear();
    m_view->setCurrentIndex(m_view->lutModel()->index(0, 0));
    m_okButton->setEnabled(lut && lut->rowCount() > 0);
    m_view->resizeRowsToContents();
    m_view->resizeColumnsToContents();
    ui->findVal->setFocus();
    slotEnableFind();
}

void LutForm::slotShowAllFields()
{
    const LutData *lut = table();
    if (!m_view || !lut || lut->columnCount() <= 2)
        return;
    const int columns = lut->columnCount();
    const int first = lut->acronymWidth() * 6 + 20;
    const int width = m_view->viewport()->width();
    const int share = width / columns;
    m_view->horizontalHeader()->setStretchLastSection(false);
    if (first < share) {
        m_view->setColumnWidth(0, first);
        for (int c = 1; c < columns; ++c)
            m_view->setColumnWidth(c, (width - first) / (columns - 1));
    } else {
        for (int c = 0; c < columns; ++c)
            m_view->setColumnWidth(c, share);
    }
}

void LutForm::slotRefresh()
{
    const QString value = ui->refreshBtn->toolTip();
    if (!value.isEmpty())
        ui->findVal->setText(value);
}

// ---- picking and answering ------------------------------------------------------------------

QString LutForm::lookup(const QString &tableName, const QString &value, int presetLength)
{
    prepareTable(tableName);
    setWindowTitle(QStringLiteral("ZTbrowse - ZTlookup: ") + tableName);
    noteEntries(tableName);
    LutData *lut = table();
    if (!lut || !m_view || lut->rowCount() == 0 || lut->columnCount() == 0)
        return QString();
    m_presetMode = presetLength;
    m_view->setCurrentIndex(m_view->lutModel()->index(0, 0));
    ui->findVal->clear();
    ui->refreshBtn->setToolTip(value);
    if (!value.isEmpty()) {
        QString preset = value;
        if (presetLength > 0)
            preset = QLatin1Char('\'') + value.left(presetLength) + QLatin1Char('\'');
        else if (presetLength < 0)
            preset = QLatin1Char('\'') + value + QLatin1Char('\'');
        ui->findVal->setText(preset);
        search(preset, 0, 0, false, false);
    }
    m_waitLoop->setWaitCursor(false);
    QString picked;
    if (exec() == QDialog::Accepted) {
        const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
        if (!lut->resultColumns().isEmpty()) {
            QStringList parts;
            for (const int column : lut->resultColumns())
                parts << lut->cell(row, column);
            picked = parts.join(QLatin1Char('|'));
        } else {
            picked = lut->cell(row, lut->columnCount() > 1 ? 1 : 0);
        }
    }
    m_waitLoop->setWaitCursor(true);
    ui->filterLbl->clear();
    m_view->clearFilter();
    m_view->resizeRowsToContents();
    return picked;
}

QString LutForm::lookupValue(const QString &tableName, const QString &key, const QString &defaultValue)
{
    prepareTable(tableName);
    noteEntries(tableName);
    m_presetMode = -1;
    const LutData *lut = table();
    const QString value = lut ? lut->lookup(key) : QString();
    return value.isEmpty() ? defaultValue : value;
}

QString LutForm::codeForText(const QString &tableName, const QString &text)
{
    prepareTable(tableName);
    setWindowTitle(QStringLiteral("ZTbrowse - ZTlookup: ") + tableName);
    noteEntries(tableName);
    const LutData *lut = table();
    if (!lut || !m_view || lut->rowCount() == 0 || lut->columnCount() <= 1)
        return QString();
    m_view->setCurrentIndex(m_view->lutModel()->index(0, 0));
    for (int row = 0; row < lut->rowCount(); ++row) {
        if (lut->cell(row, 1) == text)
            return lut->cell(row, 0);
    }
    return QString();
}

int LutForm::entryCount(const QString &tableName)
{
    prepareTable(tableName);
    m_presetMode = -1;
    const LutData *lut = table();
    return lut ? lut->rowCount() : 0;
}

bool LutForm::hadEntries(const QString &tableName) const
{
    return m_hadEntries.value(tableName, false);
}

int LutForm::exec()
{
    if (m_settings && m_study) {
        const DB *db = m_study->getDB();
        m_matching.login = db ? db->getUserName() : m_study->userName();
        m_matching.load();
        checkMatchingMode(m_matching.matchAny);
    }
    return QDialog::exec();
}

void LutForm::slotOk()
{
    if (m_settings && m_study) {
        const int mode = matchingMode();
        if (mode != m_matching.matchAny) {
            m_matching.matchAny = mode;
            m_matching.save();
        }
    }
    accept();
}

void LutForm::reject()
{
    if (m_settings && m_study)
        checkMatchingMode(m_matching.matchAny);
    QDialog::reject();
}

void LutForm::slotCancel()
{
    reject();
}

bool LutForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_view) {
        if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick)
            slotOk();
        else if (watched == m_view && event->type() == QEvent::KeyPress
                 && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
            slotOk();
    }
    return QDialog::eventFilter(watched, event);
}

void LutForm::slotRequestError(const QString &errstr)
{
    if (errstr.isEmpty())
        return;
    MesgForm message(this);
    message.setWindowTitle(dialogTitle());
    message.setMessage(errstr);
    message.exec();
}

#include "moc_lutform.cpp"
