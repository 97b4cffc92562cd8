#include "widgets/aboutdialog.h"
#include "modalanswerer.h"
#include "widgets/askform.h"
#include "widgets/askformcertificateasker.h"
#include "widgets/busyform.h"
#include "widgets/colorpick.h"
#include "widgets/dataview.h"
#include "widgets/displayform.h"
#include "widgets/fontform.h"
#include "widgets/inputform.h"
#include "widgets/lookform.h"
#include "widgets/mesgform.h"
#include "widgets/nfdialog.h"
#include "widgets/questionform.h"
#include "widgets/statuspainter.h"
#include "widgets/zttreewidget.h"
#include "widgets/zttreewidgetitem.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QtTest>

// Every dialog shown once and grabbed: a picture with more than its
// background in it. With ZT_PICTURE_DIR set the pictures are written there
// for a person to look at; they are never compared with stored ones.
class TestDialogPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictures_data();
    void pictures();
    void glyphSheet();
    void certificateQuestion();
};

namespace {

using Maker = std::function<QWidget *()>;

bool showsMoreThanBackground(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() > 3;
}

void keep(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZT_PICTURE_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

Q_DECLARE_METATYPE(Maker)

void TestDialogPictures::pictures_data()
{
    QTest::addColumn<Maker>("make");

    QTest::newRow("message") << Maker([] {
        auto *m = new MesgForm;
        m->setWindowTitle(QStringLiteral("ZTbrowse - Save"));
        m->setIconType(2);
        m->setMessage(QStringLiteral("The record could not be saved:<br>Record in use by another user."));
        return m;
    });
    QTest::newRow("question") << Maker([] {
        auto *q = new QuestionForm;
        q->setWindowTitle(QStringLiteral("Confirmation"));
        q->setOptionVisible(true);
        return q;
    });
    QTest::newRow("notification") << Maker([] {
        auto *n = new NFdialog(nullptr, false);
        n->setAttribute(Qt::WA_DeleteOnClose, false);
        n->setTitle(QStringLiteral("Notice"));
        n->setMessage(QStringLiteral("Three new queries arrived. <a href=\"x\">Show them</a>"));
        return n;
    });
    QTest::newRow("busy") << Maker([] {
        auto *b = new BusyForm;
        b->setTitle(QStringLiteral("Downloading..."));
        return b;
    });
    QTest::newRow("lookup") << Maker([] {
        auto *l = new LookForm;
        l->setWindowTitle(QStringLiteral("ZTbrowse - Select Visit"));
        l->setEntries({QStringLiteral("1 - Screening"), QStringLiteral("2 - Baseline"), QStringLiteral("10 - Week 4")},
                      true);
        return l;
    });
    QTest::newRow("font") << Maker([] {
        auto *f = new FontForm;
        f->setFontLists({QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono")},
                        {QStringLiteral("DejaVu Sans Mono")});
        return f;
    });
    QTest::newRow("display") << Maker([] {
        auto *d = new DisplayForm;
        d->setWindowTitle(QStringLiteral("ZTbrowse - Field Properties"));
        d->setContent(QStringLiteral("Plate 1 field 7\nType: Date\nFormat: DD/MM/YYYY\nLegal: 01/01/2020-today"));
        d->setOutputButtons(true, true);
        d->setSaveButton(true);
        return d;
    });
    QTest::newRow("credential") << Maker([] {
        auto *i = new InputForm(nullptr, true);
        i->prepare(QString(), true, true, 0);
        return i;
    });
    QTest::newRow("data panel") << Maker([] {
        auto *v = new DataView;
        v->setTitle(QStringLiteral("Query"));
        v->setListControlsVisible(true);
        v->slotEnableQueryMenu(true, true, true, false);
        v->setList({QStringLiteral("<b>Query:</b> Missing value<br>Field 4<br>Status: New")}, {11});
        return v;
    });
    QTest::newRow("colour picker") << Maker([] {
        auto *c = new ColorPick;
        c->setCustomColors(QStringLiteral("#ffffff|#cce5ff|"));
        return c;
    });
    QTest::newRow("about") << Maker([] {
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(QColor(0, 103, 184));
        QImage name(306, 36, QImage::Format_ARGB32);
        name.fill(QColor(115, 201, 239));
        auto *a = new AboutDialog(nullptr, icon, name, QStringLiteral("5.11.2"));
        a->setConnectionInfo(QStringLiteral("TLS_AES_256_GCM_SHA384"), QStringLiteral("TLSv1.3"));
        return a;
    });
    QTest::newRow("tree") << Maker([] {
        auto *t = new ZTtreeWidget;
        t->setHeaderLabels({QStringLiteral("Subject"), QStringLiteral("Status")});
        for (const char *text : {"1001", "1002", "1003"}) {
            auto *item = new ZTtreeWidgetItem(t);
            item->setText(0, QLatin1String(text));
            item->setText(1, QStringLiteral("final"));
            new ZTtreeWidgetItem(item);
        }
        t->setAlternatingRowColors(true);
        t->selectItem(t->topLevelItem(1));
        t->resize(300, 160);
        return t;
    });
}

void TestDialogPictures::pictures()
{
    QFETCH(Maker, make);
    std::unique_ptr<QWidget> widget(make());
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    QTest::qWait(50);
    const QImage picture = widget->grab().toImage();
    QVERIFY(!picture.isNull());
    QVERIFY(showsMoreThanBackground(picture));
    keep(picture, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
}

void TestDialogPictures::glyphSheet()
{
    // The status glyphs of every code, as bar, circle, square, diamond and person.
    QImage sheet(6 * 40 + 10, 5 * 26 + 10, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    const StatusPainter status;
    for (int code = 0; code <= 5; ++code) {
        for (int shape = 0; shape < 5; ++shape) {
            const QRect cell(5 + code * 40, 5 + shape * 26, 36, 22);
            painter.save();
            switch (shape) {
            case 0: status.paintStatusGlyph(&painter, cell, code, code == 2, code == 3, false); break;
            case 1: status.paintCircleGlyph(&painter, cell, code, false, code == 2); break;
            case 2: status.paintSquareGlyph(&painter, cell, code, false, false); break;
            case 3: status.paintDiamondGlyph(&painter, cell, code, false, false); break;
            default: status.paintPersonGlyph(&painter, cell, code, false, false); break;
            }
            painter.restore();
        }
    }
    painter.end();
    QVERIFY(showsMoreThanBackground(sheet));
    keep(sheet, QStringLiteral("status-glyphs"));
}

void TestDialogPictures::certificateQuestion()
{
    // As the connection asks it: the whole message must fit the dialog.
    QImage picture;
    int textHeight = 0, labelHeight = 0;
    ModalAnswerer answer([&](QDialog *dialog) {
        QTest::qWait(50);
        picture = dialog->grab().toImage();
        auto *info = dialog->findChild<QLabel *>(QStringLiteral("infoLbl"));
        textHeight = info->heightForWidth(info->width());
        labelHeight = info->height();
        dialog->reject();
    });
    AskFormCertificateAsker asker;
    QVERIFY(!asker.askToContinue(QStringLiteral("Unknown Server"),
                                 QStringLiteral("Could not confirm the identity of the host 'study.example'<br><br>"
                                                "<table border=1><tr><td>Organization</td><td>Clinic</td></tr>"
                                                "<tr><td>Common Name</td><td>study.example</td></tr></table>"
                                                "<ul><li><b>The certificate is self-signed, and untrusted</b></li></ul>"
                                                "<br>Continue connecting to this server?")));
    QCOMPARE(answer.count(), 1);
    QVERIFY(showsMoreThanBackground(picture));
    QVERIFY2(labelHeight >= textHeight, qPrintable(QStringLiteral("%1 < %2").arg(labelHeight).arg(textHeight)));
    keep(picture, QStringLiteral("certificate-question"));
}

QTEST_MAIN(TestDialogPictures)
#include "tst_dialogpictures.moc"
