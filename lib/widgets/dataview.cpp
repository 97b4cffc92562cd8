#include "widgets/dataview.h"

#include "ui_dataview.h"
#include "widgets/buttonfaces.h"
#include "widgets/glyphpen.h"
#include "widgets/htmlitemdelegate.h"

#include <QHelpEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Whether the mouse button is down on one of the panel's tool buttons; the
// painted buttons draw their pressed look from it.
bool buttonPressed = false;

const QString titleEnd = QStringLiteral("</b>");
const QString lineBreak = QStringLiteral("<br>");

QString titleOf(const QString &text)
{
    const qsizetype start = text.indexOf(titleEnd);
    const qsizetype from = start < 0 ? 0 : start + titleEnd.size();
    const qsizetype end = text.indexOf(lineBreak);
    return end < from ? text.mid(from) : text.mid(from, end - from);
}

QString detailsOf(const QString &text)
{
    const qsizetype end = text.indexOf(lineBreak);
    return end < 0 ? QString() : text.mid(end + lineBreak.size());
}

} // namespace

DataView::DataView(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::DataView>())
{
    ui->setupUi(this);
    ui->tableWidget->setColumnWidth(0, 100);
    ui->tableWidget->setColumnWidth(1, 300);
    ui->tableWidget->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->tableWidget->setItemDelegate(new HtmlItemDelegate(ui->tableWidget));
    ui->comboBox->hide();
    ui->replyBtn->hide();
    ui->btnView->hide();
    ui->stackedWidget->setCurrentWidget(ui->page);

    ui->browser->installEventFilter(this);
    ui->browser->viewport()->installEventFilter(this);
    for (QToolButton *button : {ui->btnView, ui->addBtn, ui->editBtn, ui->deleteBtn, ui->replyBtn})
        button->installEventFilter(this);
    connect(ui->replyBtn, &QToolButton::clicked, this, &DataView::ReplyRequest);
    connect(ui->addBtn, &QToolButton::clicked, this, &DataView::AddRequest);
    connect(ui->deleteBtn, &QToolButton::clicked, this, &DataView::DelRequest);
    connect(ui->editBtn, &QToolButton::clicked, this, &DataView::EditRequest);
    connect(ui->comboBox, &QComboBox::currentIndexChanged, this, &DataView::slotCurrentIndexChanged);
    clear();
}

DataView::~DataView() = default;

void DataView::setTitle(const QString &name)
{
    ui->dataLbl->setText(name);
    ui->addBtn->setToolTip(tr("Add %1").arg(name));
    ui->deleteBtn->setToolTip(tr("Delete %1").arg(name));
    ui->editBtn->setToolTip(tr("Edit %1").arg(name));
}

void DataView::setListControlsVisible(bool on)
{
    ui->comboBox->setVisible(on);
    ui->replyBtn->setVisible(on);
    ui->btnView->setVisible(on);
}

void DataView::clear()
{
    m_position = 0;
    ui->browser->clear();
    ui->browser->setToolTip(QString());
    m_texts.clear();
    m_codes.clear();
    ui->comboBox->clear();
    for (QToolButton *button : {ui->addBtn, ui->deleteBtn, ui->editBtn, ui->replyBtn})
        button->setEnabled(false);
    ui->tableWidget->setRowCount(0);
}

void DataView::load(const QStringList &texts, const QList<int> &codes, int position, bool announce)
{
    QSignalBlocker quiet(ui->comboBox);
    if (announce)
        quiet.unblock();
    clear();
    m_texts = texts;
    m_codes = codes;
    m_position = position;

    QList<int> lineCounts;
    for (int row = 0; row < texts.size(); ++row) {
        const QString details = detailsOf(texts.at(row));
        ui->comboBox->addItem(titleOf(texts.at(row)));
        ui->tableWidget->insertRow(row);
        ui->tableWidget->setItem(row, 0, new QTableWidgetItem(titleOf(texts.at(row))));
        ui->tableWidget->setItem(row, 1, new QTableWidgetItem(details));
        lineCounts.append(int(details.count(lineBreak)) + 1);
    }
    if (!texts.isEmpty()) {
        ui->tableWidget->resizeRowsToContents();
        ui->tableWidget->resizeColumnsToContents();
        for (int row = 0; row < lineCounts.size(); ++row)
            ui->tableWidget->setRowHeight(row, lineCounts.at(row) * 20);
    }
    ui->tableWidget->setCurrentCell(0, 0);
    if (position < ui->comboBox->count())
        ui->comboBox->setCurrentIndex(position);
    quiet.unblock();

    if (!announce && position >= 0 && position < m_codes.size()) {
        const int code = m_codes.at(position);
        m_position = int(m_codes.indexOf(code));
        if (m_position < m_texts.size())
            ui->browser->setHtml(m_texts.at(m_position));
        if (m_codes.size() <= 1)
            emit CodeChanged(code);
    }
    updateButtons();
}

void DataView::setList(const QStringList &texts, const QList<int> &codes)
{
    if (texts == m_texts && codes == m_codes) {
        emit CodeChanged(currentCode());
        return;
    }
    if (codes == m_codes && m_position >= 0 && m_position < m_codes.size())
        load(texts, codes, m_position, false);
    else
        load(texts, codes, 0, true);
}

void DataView::showMessages(const QString &message, const QString &tip)
{
    clear();
    if (!message.isEmpty())
        setList({message}, {0});
    ui->browser->setToolTip(tip);
    emit CodeChanged(0);
    updateButtons();
}

int DataView::currentCode() const
{
    return m_position >= 0 && m_position < m_codes.size() ? m_codes.at(m_position) : 0;
}

int DataView::selectCode(int code)
{
    if (m_codes.isEmpty())
        return -1;
    const int at = int(m_codes.indexOf(code));
    ui->comboBox->setCurrentIndex(at < 0 ? 0 : at);
    return m_position;
}

void DataView::slotCurrentIndexChanged(int index)
{
    if (index >= 0 && index < m_codes.size())
        showEntryOfCode(m_codes.at(index), true);
    ui->tableWidget->setCurrentCell(index, 0);
}

void DataView::showEntryOfCode(int code, bool announce)
{
    int at = int(m_codes.indexOf(code));
    if (at < 0) {
        at = 0;
        code = m_codes.value(0, 0);
    }
    if (at < m_texts.size()) {
        m_position = at;
        ui->browser->setHtml(m_texts.at(at));
        code = m_codes.value(at, code);
    }
    if (announce || m_codes.size() <= 1)
        emit CodeChanged(code);
}

void DataView::slotNextData()
{
    if (m_position < 0 || m_position >= m_codes.size())
        return;
    const int next = m_position == m_codes.size() - 1 ? m_position : m_position + 1;
    selectCode(m_codes.at(next));
}

void DataView::slotPrevData()
{
    if (m_position < 0 || m_position >= m_codes.size())
        return;
    const int previous = m_position == 0 ? 0 : m_position - 1;
    selectCode(m_codes.at(previous));
}

void DataView::slotEnableQueryMenu(bool bAdd, bool bEdit, bool bReply, bool bDel)
{
    m_queryAdd = bAdd;
    m_queryEdit = bEdit;
    m_queryReply = bReply;
    m_queryDelete = bDel;
    m_queryMode = true;
    updateButtons();
}

void DataView::slotEnableReasonMenu(bool bReply, bool bEdit, bool bDel)
{
    m_reasonAdd = bReply;
    m_reasonEdit = bEdit;
    m_reasonDelete = bDel;
    m_reasonMode = true;
    updateButtons();
}

void DataView::updateButtons()
{
    if (m_queryMode) {
        ui->addBtn->setEnabled(m_queryAdd);
        ui->deleteBtn->setEnabled(m_queryDelete);
        ui->editBtn->setEnabled(m_queryEdit);
        ui->replyBtn->setEnabled(m_queryReply);
    } else if (m_reasonMode) {
        ui->addBtn->setEnabled(m_reasonAdd);
        ui->editBtn->setEnabled(m_reasonEdit);
        ui->deleteBtn->setEnabled(m_reasonDelete);
    }
}

void DataView::on_btnView_clicked()
{
    ui->stackedWidget->setCurrentWidget(ui->stackedWidget->currentWidget() == ui->page ? ui->page_2 : ui->page);
    ui->btnView->update();
}

void DataView::on_tableWidget_itemClicked(QTableWidgetItem *item)
{
    ui->comboBox->setCurrentIndex(item && item->tableWidget() ? item->row() : -1);
}

bool DataView::statusToolTipApplies(const QPoint &viewportPosition) const
{
    const QTextCursor status = ui->browser->document()->find(QStringLiteral("Status:"));
    if (status.isNull())
        return false;
    const QRect line = ui->browser->cursorRect(status);
    return viewportPosition.y() >= line.top() && viewportPosition.y() <= line.bottom()
        && viewportPosition.x() >= 0 && viewportPosition.x() < ui->browser->viewport()->width();
}

void DataView::paintViewButton()
{
    QToolButton *button = ui->btnView;
    QPainter painter(button);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect r = button->rect();
    const int x0 = r.x() + 5, y0 = r.y() + 5, w = r.width() - 10, h = r.height() - 10;
    QColor lines(51, 133, 255), frame(128, 128, 128);
    if (!button->isEnabled()) {
        lines = frame = QColor(192, 192, 192);
    } else if (buttonPressed) {
        lines = QColor(102, 163, 255);
        frame = QColor(47, 69, 69);
        painter.fillRect(r, QColor(218, 218, 218));
    }
    painter.setPen(glyphPen(lines, 1));
    for (int step = 0; step <= 12; step += 3)
        painter.drawLine(x0, y0 + step, x0 + w, y0 + step);
    if (ui->stackedWidget->currentWidget() == ui->page_2) {
        for (const int x : {x0, x0 + w / 2, x0 + 2 * (w / 2)})
            painter.drawLine(x, y0, x, y0 + h);
    }
    painter.setPen(glyphPen(frame, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
}

bool DataView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((watched == ui->browser || watched == ui->browser->viewport()) && type == QEvent::ToolTip) {
        QPoint at = static_cast<QHelpEvent *>(event)->pos();
        if (watched == ui->browser)
            at = ui->browser->viewport()->mapFrom(ui->browser, at);
        if (!statusToolTipApplies(at)) {
            QToolTip::hideText();
            return true;
        }
        return false;
    }
    auto *button = qobject_cast<QToolButton *>(watched);
    if (!button || watched == ui->browser)
        return QWidget::eventFilter(watched, event);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        buttonPressed = type == QEvent::MouseButtonPress;
        button->update();
        return false;
    }
    if (type != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    if (button == ui->btnView) {
        paintViewButton();
        return true;
    }
    QPainter painter(button);
    if (button == ui->addBtn)
        paintPlusBox(button, &painter, buttonPressed);
    else if (button == ui->deleteBtn)
        paintMinusBox(button, &painter, buttonPressed);
    else if (button == ui->editBtn)
        paintAsteriskBox(button, &painter, buttonPressed);
    else if (button == ui->replyBtn)
        paintUndoBox(button, &painter, buttonPressed);
    return true;
}

#include "moc_dataview.cpp"
