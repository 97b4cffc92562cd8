#include "widgets/lookform.h"

#include "ui_lookform.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

namespace {

enum Column { NumberColumn = 0, NameColumn = 1, KeyColumn = 2, SequenceColumn = 3 };

const QString separator = QStringLiteral(" - ");

QTableWidgetItem *newCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QString withoutLeadingZeros(QString number)
{
    while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

} // namespace

LookForm::LookForm(QWidget *parent, bool multiSelect)
    : QDialog(parent), ui(std::make_unique<Ui::LookForm>()), m_multiSelect(multiSelect)
{
    ui->setupUi(this);
    setModal(true);
    setAttribute(Qt::WA_QuitOnClose, false);

    QTableWidget *table = ui->lookList;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({tr("Number"), tr("Name"), tr("ID string"), tr("SEQ")});
    table->hideColumn(KeyColumn);
    table->hideColumn(SequenceColumn);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    table->setWordWrap(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (multiSelect)
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_okBtn = ui->buttonBox->button(QDialogButtonBox::Ok);
    m_cancelBtn = ui->buttonBox->button(QDialogButtonBox::Cancel);
    m_okBtn->setText(tr("&OK"));
    m_cancelBtn->setText(tr("&Cancel"));
    connect(m_okBtn, &QPushButton::clicked, this, &LookForm::slotApply);
    connect(m_cancelBtn, &QPushButton::clicked, this, &LookForm::slotClose);
    connect(table, &QTableWidget::itemDoubleClicked, this, &LookForm::slotItemDoubleClicked);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &LookForm::slotSortByColumn);
    table->installEventFilter(this);
    m_okBtn->installEventFilter(this);
    m_cancelBtn->installEventFilter(this);
}

LookForm::~LookForm() = default;

bool LookForm::numberShown() const
{
    return !ui->lookList->isColumnHidden(NumberColumn);
}

void LookForm::addEntry(const QString &line, bool resize, bool plain)
{
    if (line.isEmpty())
        return;
    const qsizetype at = line.indexOf(separator);
    plain = plain || at < 0;
    const QString number = plain ? QStringLiteral("0") : line.left(at);
    const QString name = plain ? line : line.mid(at + separator.size());
    const QString key = plain ? number : number.rightJustified(12, QLatin1Char('0'));
    const QString sequence = QString::number(m_entryCount++).rightJustified(10, QLatin1Char('0'));

    QTableWidget *table = ui->lookList;
    const int row = table->rowCount();
    if (row == 0)
        table->setColumnHidden(NumberColumn, plain);
    table->insertRow(row);
    table->setItem(row, NumberColumn, newCell(number));
    table->setItem(row, NameColumn, newCell(name));
    table->setItem(row, KeyColumn, newCell(key));
    table->setItem(row, SequenceColumn, newCell(sequence));
    if (row == 0)
        table->setCurrentCell(0, 0);
    if (resize) {
        resizeToContents();
        table->update();
    }
}

void LookForm::setEntries(const QStringList &lines, bool sort, bool plain)
{
    m_descending = false;
    for (const QString &line : lines)
        addEntry(line, false, plain);
    if (ui->lookList->rowCount() == 0)
        return;
    if (sort) {
        const bool byInsertion = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
        sortBy(byInsertion ? SequenceColumn : numberShown() ? KeyColumn : NameColumn);
    }
    makeFirstRowCurrent();
    resizeToContents();
}

void LookForm::clearEntries()
{
    for (int row = ui->lookList->rowCount() - 1; row >= 0; --row)
        ui->lookList->removeRow(row);
    m_entryCount = 0;
    m_descending = false;
}

void LookForm::setColumnTitles(const QStringList &titles)
{
    QStringList labels{tr("Number"), tr("Name"), tr("ID string"), tr("SEQ")};
    for (int i = 0; i < qMin(int(titles.size()), 4); ++i)
        labels[i] = titles.at(i);
    ui->lookList->setHorizontalHeaderLabels(labels);
}

void LookForm::setHeaderToolTip(const QString &text)
{
    ui->lookList->horizontalHeader()->setToolTip(text);
}

void LookForm::setMultiSelect(bool on)
{
    if (on == m_multiSelect)
        return;
    m_multiSelect = on;
    ui->lookList->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    ui->lookList->setSelectionBehavior(QAbstractItemView::SelectRows);
}

QString LookForm::currentValue()
{
    m_range = false;
    const int row = ui->lookList->currentRow();
    if (row < 0 || row >= ui->lookList->rowCount())
        return QString();
    const QString name = ui->lookList->item(row, NameColumn)->text();
    if (!numberShown())
        return name;
    const QString number = ui->lookList->item(row, NumberColumn)->text().trimmed();
    m_range = number.contains(QLatin1Char('-')) || number.contains(QLatin1Char('~')) || number.contains(QLatin1Char(','));
    return number + separator + name;
}

QString LookForm::selectedValues() const
{
    QList<int> rows;
    for (const QTableWidgetItem *item : ui->lookList->selectedItems()) {
        if (!rows.contains(item->row()))
            rows.append(item->row());
    }
    QStringList values;
    for (const int row : std::as_const(rows)) {
        if (numberShown())
            values.append(withoutLeadingZeros(ui->lookList->item(row, NumberColumn)->text().trimmed()));
        else
            values.append(ui->lookList->item(row, NameColumn)->text());
    }
    return values.join(QLatin1Char(','));
}

void LookForm::makeFirstRowCurrent()
{
    if (ui->lookList->rowCount() > 0)
        ui->lookList->setCurrentCell(0, numberShown() ? NumberColumn : NameColumn);
}

void LookForm::resizeToContents()
{
    ui->lookList->resizeColumnsToContents();
    ui->lookList->resizeRowsToContents();
}

int LookForm::exec()
{
    makeFirstRowCurrent();
    ui->lookList->setFocus();
    return QDialog::exec();
}

void LookForm::show()
{
    makeFirstRowCurrent();
    ui->lookList->setFocus();
    QDialog::show();
}

void LookForm::slotApply()
{
    const QString value = m_multiSelect ? selectedValues() : currentValue();
    emit ValueSelected(value);
    if (closeOnRange || m_multiSelect || !m_range)
        accept();
}

void LookForm::slotClose()
{
    reject();
}

void LookForm::slotItemDoubleClicked(QTableWidgetItem *item)
{
    if (item)
        slotApply();
}

void LookForm::sortBy(int column)
{
    ui->lookList->sortItems(column, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_descending = !m_descending;
    if (QTableWidgetItem *current = ui->lookList->currentItem())
        ui->lookList->scrollToItem(current);
    ui->lookList->viewport()->update();
}

void LookForm::slotSortByColumn(int col)
{
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
        sortBy(SequenceColumn);
    else
        sortBy(col == NumberColumn ? KeyColumn : col);
}

bool LookForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat())
        return QDialog::eventFilter(watched, event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool space = key->key() == Qt::Key_Space;
    if (watched == m_cancelBtn && (enter || space)) {
        reject();
        return true;
    }
    if ((watched == m_okBtn && (enter || space)) || (watched == ui->lookList && enter)) {
        slotApply();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_lookform.cpp"
