#include "login/contactinfoform.h"

#include "net/db.h"
#include "net/dbevent.h"
#include "records/ztuser.h"
#include "widgets/mesgform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

constexpr int kFieldLength = 256;
const char *const kJsonKeys[] = {"affiliation", "streetAddress", "city", "postalCode",
                                 "state", "country", "phone", "fax"};

} // namespace

ContactInfoForm::ContactInfoForm(DB *db, QWidget *parent, QString titlePrefix)
    : QDialog(parent)
    , m_db(db)
{
    setupUi(this);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    if (titlePrefix.isEmpty())
        titlePrefix = QCoreApplication::applicationName();
    setWindowTitle(titlePrefix + tr(" - User Profile"));
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    affiliationLineEdit->setFocus();
    tfaLabel->hide();
    m_normalFont = affiliationLineEdit->font();
    m_boldFont = m_normalFont;
    m_boldFont.setWeight(QFont::Bold);

    // Printable ASCII without "|", which would split the server's user line.
    const QRegularExpression allowed(QStringLiteral("[ -{}~]{1,%1}").arg(kFieldLength));
    auto *validator = new QRegularExpressionValidator(allowed, this);
    for (QLineEdit *field : editableFields()) {
        field->setValidator(validator);
        field->setMaxLength(kFieldLength);
        connect(field, &QLineEdit::textEdited, this, &ContactInfoForm::slotTextEdited);
    }

    changePasswordBtn->setFixedHeight(22);
    changePasswordBtn->setVisible(m_db && !m_db->isSsoSignedIn());
    connect(changePasswordBtn, &QPushButton::clicked, this,
            [this] { emit ChangePasswordRequest(tr("Please indicate new password:"), true); });

    if (m_db) {
        svrLb->setText(QStringLiteral("<html><p>")
                       + tr("Local time (<b>%1</b>) is displayed for data, queries, and reasons in the Data, "
                            "Image, Queries, and Reasons Views. Server time (<b>%2</b>) is displayed in all "
                            "other Views and in the Page and Field History of Changes in Data and Image Views.")
                             .arg(m_db->getLocalTimeZone().toHtmlEscaped(), m_db->getServerTimeZone().toHtmlEscaped())
                       + QStringLiteral("</p></html>"));
    }
    m_handler = new DBhandler(m_db, this);
    connect(m_handler, &DBhandler::ResponseSuccess, this, &ContactInfoForm::slotResponseSuccess);
    connect(m_handler, &DBhandler::ResponseError, this, &ContactInfoForm::slotResponseError);
    if (m_db)
        m_handler->request(REQ_GET_USER, m_db->getUserName());
}

ContactInfoForm::~ContactInfoForm() = default;

QList<QLineEdit *> ContactInfoForm::editableFields() const
{
    return {affiliationLineEdit, addressLineEdit, cityLineEdit, postalCodeLineEdit,
            stateLineEdit,       countryLineEdit, phoneLineEdit, faxLineEdit};
}

// The record's values in the order of editableFields().
QStringList ContactInfoForm::recordValues() const
{
    if (!m_user)
        return QStringList(8);
    return {m_user->affiliation(), m_user->streetAddress(), m_user->city(), m_user->postalCode(),
            m_user->state(),       m_user->country(),       m_user->phone(), m_user->fax()};
}

void ContactInfoForm::refresh()
{
    tfaLabel->hide();
    if (m_db)
        m_handler->request(REQ_GET_USER, m_db->getUserName());
}

void ContactInfoForm::showUser()
{
    m_changed = false;
    const QList<QLineEdit *> fields = editableFields();
    const QStringList values = recordValues();
    for (int i = 0; i < fields.size(); ++i) {
        fields[i]->setFont(m_normalFont);
        fields[i]->setText(values.at(i));
    }
    loginNameLineEdit->setText(m_user->userName());
    fullNameLineEdit->setText(m_user->fullName());
    emailLineEdit->setText(m_user->email());
    tfaLabel->setVisible(m_user->tfa() > 0);
    show();
}

void ContactInfoForm::slotResponseSuccess(DB_REQ req_type, DBEvent *dbe)
{
    if (req_type == REQ_GET_USER) {
        const QByteArray body = dbe->body();
        const QString line = QString::fromUtf8(body.left(body.indexOf('\n')));
        const QStringList fields = line.split(QLatin1Char('|'));
        if (!m_user)
            m_user = std::make_unique<ZTuser>(fields);
        else
            m_user->parse(fields);
        showUser();
    } else if (req_type == REQ_UPDATE_CONTACT_INFO) {
        close();
    }
}

void ContactInfoForm::slotResponseError(DB_REQ req_type, DBEvent *dbe)
{
    MesgForm message(this);
    message.setWindowTitle(req_type == REQ_GET_USER ? tr("Get User Profile") : tr("Update User Profile"));
    message.setIconType(3);
    message.setMessage(dbe->text.toHtmlEscaped(), true);
    message.exec();
    if (req_type == REQ_GET_USER)
        close();
}

void ContactInfoForm::slotTextEdited(const QString &)
{
    m_changed = false;
    const QList<QLineEdit *> fields = editableFields();
    const QStringList values = recordValues();
    for (int i = 0; i < fields.size(); ++i) {
        const bool differs = fields[i]->text().trimmed() != values.at(i);
        fields[i]->setFont(differs ? m_boldFont : m_normalFont);
        m_changed = m_changed || differs;
    }
}

void ContactInfoForm::accept()
{
    if (!m_changed || !m_user) {
        close();
        return;
    }
    QJsonObject profile;
    const QList<QLineEdit *> fields = editableFields();
    for (int i = 0; i < fields.size(); ++i)
        profile.insert(QLatin1String(kJsonKeys[i]), fields[i]->text().trimmed());
    m_handler->request(REQ_UPDATE_CONTACT_INFO, m_user->userName(), QString(),
                       QJsonDocument(profile).toJson(QJsonDocument::Indented));
}

void ContactInfoForm::reject()
{
    close();
}

void ContactInfoForm::closeEvent(QCloseEvent *event)
{
    event->accept();
}

#include "moc_contactinfoform.cpp"
