#include "recordview/qcprobbox.h"

#include "model/qcproblemmap.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>

QcProbBox::QcProbBox(QWidget *parent)
    : QComboBox(parent)
{
    m_list = new QListWidget(this);
    setModel(m_list->model());
    setView(m_list);
    setMaxVisibleItems(20);
    m_list->viewport()->installEventFilter(this);
    connect(this, &QComboBox::currentTextChanged, this, &QcProbBox::slotProbCodeChanged);
}

QcProbBox::~QcProbBox() = default;

void QcProbBox::setProblemMap(QCProblemMap *map)
{
    m_map = map;
    m_codes.clear();
    rebuildForKeys(0, 0, 0);
}

void QcProbBox::rebuildForKeys(qint64 subject, int visit, int plate)
{
    if (count() > 0 && subject == m_lastSubject && visit == m_lastVisit && plate == m_lastPlate)
        return;
    m_lastSubject = subject;
    m_lastVisit = visit;
    m_lastPlate = plate;
    if (!m_map) {
        fill({}, {});
        return;
    }
    const QList<qint32> codes = m_map->getCodes(false);
    const QStringList labels = m_map->getLabels(false);
    QList<int> kept;
    QStringList keptLabels;
    for (int i = 0; i < codes.size() && i < labels.size(); ++i) {
        if (codes.at(i) == 21 || codes.at(i) == 22 || codes.at(i) == 23)
            continue;
        kept << codes.at(i);
        keptLabels << labels.at(i);
    }
    fill(kept, keptLabels);
}

void QcProbBox::setCodes(const QList<int> &codes)
{
    QStringList labels;
    for (int code : codes) {
        if (m_map && m_map->hasCode(code))
            labels << m_map->getLabel(code);
        else
            labels << QStringLiteral("%1 %2").arg(tr("Query Category Code")).arg(code);
    }
    fill(codes, labels);
}

void QcProbBox::fill(const QList<int> &codes, const QStringList &labels)
{
    const QSignalBlocker blocker(this);
    clear();
    m_codes = codes;
    m_labels = labels;
    m_defaultCode = 0;
    for (const QString &label : labels) {
        auto *item = new QListWidgetItem(label, m_list);
        item->setSizeHint(QSize(item->sizeHint().width(), qMax(16, item->sizeHint().height())));
    }
    if (count() > 0)
        setCurrentIndex(0);
}

bool QcProbBox::isItemEnabled(int index) const
{
    const QListWidgetItem *item = m_list->item(index);
    return item && (item->flags() & Qt::ItemIsEnabled);
}

void QcProbBox::setAvailableCodes(const QList<int> &codes)
{
    {
        const QSignalBlocker blocker(this);
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem *item = m_list->item(i);
            const bool available = codes.contains(m_codes.value(i));
            item->setForeground(available ? QColor(Qt::black) : QColor(Qt::lightGray));
            item->setFlags(available ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags);
        }
    }
    for (int i = 0; i < count(); ++i) {
        if (isItemEnabled(i)) {
            setCurrentIndex(i);
            break;
        }
    }
}

void QcProbBox::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    for (int i = index; i < count(); ++i) {
        if (isItemEnabled(i)) {
            QComboBox::setCurrentIndex(i);
            return;
        }
    }
    for (int i = index - 1; i >= 0; --i) {
        if (isItemEnabled(i)) {
            QComboBox::setCurrentIndex(i);
            return;
        }
    }
}

void QcProbBox::slotProbCodeChanged(const QString &text)
{
    const int at = m_labels.indexOf(text);
    m_currentCode = at >= 0 ? m_codes.value(at) : m_defaultCode;
    Q_EMIT ProbCodeChanged(m_currentCode);
}

void QcProbBox::setCurrentCode(int code)
{
    const QSignalBlocker blocker(this);
    const int at = m_codes.indexOf(code);
    if (at >= 0)
        QComboBox::setCurrentIndex(at);
    m_defaultCode = code;
    m_currentCode = code;
}

int QcProbBox::currentCode()
{
    const int at = m_labels.indexOf(currentText());
    if (count() == 0 || at < 0)
        return m_currentCode;
    m_currentCode = m_codes.value(at);
    return m_currentCode;
}

bool QcProbBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const QListWidgetItem *item = m_list->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (!item || !(item->flags() & Qt::ItemIsEnabled))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void QcProbBox::showPopup()
{
    if (QListWidgetItem *item = m_list->item(QComboBox::currentIndex()))
        item->setBackground(QColor(196, 225, 255));
    QComboBox::showPopup();
}

void QcProbBox::hidePopup()
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setBackground(Qt::white);
    QComboBox::hidePopup();
}

#include "moc_qcprobbox.cpp"
