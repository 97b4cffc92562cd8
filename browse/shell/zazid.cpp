#include "shell/zazid.h"

#include "fields/fieldwidgetstate.h"

#include "base/clock.h"
#include "base/processstate.h"
#include "menus/edcmenu.h"
#include "model/study.h"
#include "net/db.h"
#include "net/settingsfile.h"
#include "placeholders/batcheditform.h"
#include "recordview/dataform.h"
#include "placeholders/faxform.h"
#include "shell/preferenceform.h"
#include "shell/tabform.h"
#include "widgets/displayform.h"
#include "widgets/inputform.h"
#include "widgets/typedtextchecks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSplashScreen>

ZAzid::ZAzid(QWidget *parent, Qt::WindowFlags flags, const QString &userName, const QString &password)
    : QMainWindow(parent, flags), AutoLogoutSplash(this)
{
    settingsTimer = new QTimer(this);
    QCoreApplication::setApplicationName(QStringLiteral("ZTbrowse"));
    setWindowTitle(closedStudyTitle());
    setMinimumSize(886, 600);
    setObjectName(QStringLiteral("iNimbrelMainWindow"));
    setSessionTitle(QString());

    // Every event of the application passes here first: input restarts the
    // idle time and dismisses the logout countdown.
    qApp->installEventFilter(this);

    openSettingsDatabase();
    studySetting.setDatabase(settingsDb);
    imageSetting.setDatabase(settingsDb);

    preferenceDialog = new PreferenceForm(this);
    preferenceDialog->setMinimumSize(preferenceDialog->sizeHint());
    setPreferenceForm(preferenceDialog);
    passwordDialog = new InputForm(nullptr);

    centralFrame = new QFrame(this);
    centralFrame->setFrameShape(QFrame::Box);
    centralFrame->setFrameShadow(QFrame::Plain);
    centralFrame->setLineWidth(0);
    centralFrame->setAutoFillBackground(true);
    setCentralWidget(centralFrame);
    centralLayout = new QGridLayout(centralFrame);
    centralLayout->setContentsMargins(1, 1, 1, 1);
    centralLayout->setSpacing(0);

    connect(passwordDialog, &InputForm::PasswordFailure, this, &ZAzid::slotPasswordFailure);
    connect(preferenceDialog, &PreferenceForm::PreferChanged, this, &ZAzid::slotPreferChanged);
    connect(preferenceDialog, &PreferenceForm::Prefer2Changed, this, &ZAzid::slotPrefer2Changed);
    connect(preferenceDialog, &PreferenceForm::PreferLockChanged, this, &ZAzid::slotPreferLockChanged);
    connect(preferenceDialog, &PreferenceForm::PreferBkgdChanged, this, &ZAzid::slotPreferBkgdChanged);
    connect(preferenceDialog, &PreferenceForm::AutoLogoutChanged, this, &ZAzid::slotAutoLogoutChanged);
    connect(preferenceDialog, &PreferenceForm::PreferECrfBgChanged, this, &ZAzid::slotECrfBgChanged);
    connect(preferenceDialog, &PreferenceForm::MissedCodeChanged, this, &ZAzid::slotMissedCodeChanged);
    connect(preferenceDialog, &PreferenceForm::ShowFieldDescChanged, this, &ZAzid::slotShowFieldDescChanged);
    connect(preferenceDialog, &PreferenceForm::LanguageChanged, this, &ZAzid::slotLanguageChanged);
    connect(settingsTimer, &QTimer::timeout, this, &ZAzid::slotSaveSettingOnTimeOut);

    makeLoginWindow(userName, password);

    settingsTimer->start(5000);
    restartIdleTimer();
    showLoginWindow();
    hide();
}

ZAzid::~ZAzid()
{
    qApp->removeEventFilter(this);
    // The field widgets stop calling the windows that go with this one.
    if (preferenceForm() == preferenceDialog)
        setPreferenceForm(nullptr);
    if (calendarMenu && ::calendarMenu() == calendarMenu)
        setCalendarMenu(nullptr);
    if (calendar && calendarWidget() == calendar)
        setCalendarWidget(nullptr);
    delete passwordDialog;
    deleteLoginWindow();
    deleteDisplayWindows();
}

TabForm *ZAzid::tabForm() const
{
    return tabs;
}

EdcMenu *ZAzid::menuSets() const
{
    return menus;
}

Study *ZAzid::openStudy() const
{
    return study;
}

QString ZAzid::closedStudyTitle() const
{
    return QStringLiteral("ZTbrowse - ") + QCoreApplication::translate("QCoreApplication", "Quorvane Data Management");
}

// ---- input ---------------------------------------------------------------------

void ZAzid::restartIdleTimer()
{
    // A long job in the study window does not count as the user's activity.
    if (tabs && !routerOpen && longJobRunning)
        return;
    idleSince = Clock::now();
}

qint64 ZAzid::idleMilliseconds() const
{
    return idleSince.isValid() ? idleSince.msecsTo(Clock::now()) : 0;
}

bool ZAzid::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        dismiss();
        restartIdleTimer();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        restartIdleTimer();
        break;
    case QEvent::KeyPress: {
        if (isSplashVisible()) {
            dismiss();
            restartIdleTimer();
            return true;
        }
        dismiss();
        restartIdleTimer();
        auto *key = static_cast<QKeyEvent *>(event);
        if (loginWindowHidden() && !filterPastedPipe(key, !widgetAllowsPipe(watched)))
            return true;
        if (tabs && tabs->isVisible() && (key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_N) {
            slotNewLogin();
            return true;
        }
        break;
    }
    case QEvent::InputMethod: {
        restartIdleTimer();
        const QString text = static_cast<QInputMethodEvent *>(event)->commitString();
        if (loginWindowHidden() && !rejectPipeText(text, !widgetAllowsPipe(watched)))
            return true;
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- closing -----------------------------------------------------------------------

void ZAzid::closeEvent(QCloseEvent *event)
{
    if (study && study->getDB() && study->getDB()->isConnected() && tabs) {
        if (!dataPage->mayClose() || !imagePage->mayClose() || !batchPage->mayClose()) {
            event->ignore();
            return;
        }
    }
    dismiss();
    saveSettings();
    event->accept();
    deleteDisplayWindows();
    if (tabs)
        tabs->closeMedia();
    endEventLoop(0);
}

void ZAzid::closeOtherWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible() || !window->isWindow() || window->objectName().isEmpty())
            continue;
        if (isLoginWindow(window) || window->objectName() == objectName()
            || window->objectName() == QLatin1String("EdcHelpWindow"))
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    }
}

namespace {

ZAzid::EventLoopEnder installedEnder = nullptr;

} // namespace

void ZAzid::setEventLoopEnder(EventLoopEnder ender)
{
    installedEnder = ender;
}

void ZAzid::endEventLoop(int code)
{
    m_exitCode = code;
    if (installedEnder)
        installedEnder(code);
    else
        QCoreApplication::exit(code);
}

#include "moc_zazid.cpp"
