#include "modalanswerer.h"
#include "widgets/calendarwidget.h"
#include "widgets/colorpick.h"
#include "widgets/fontform.h"
#include "widgets/ztcombobox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

// The small choosers: the calendar, the combo box with item tips, the font
// chooser and the colour picker.
class TestPickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calendarFollowsTheYearEditor();
    void comboTips();
    void fontListsAndAllFonts();
    void selectFontSwitchesLists();
    void untickingResetsToPreferred();
    void colourPickerStart();
    void setColourFindsPaletteEntries();
    void customSlotsRotate();
    void customColoursLoad();
    void swatchesArePainted();
    void revertAndSwatchClicks();
};

namespace {

QComboBox *combo(QWidget *parent, const char *name)
{
    return parent->findChild<QComboBox *>(QLatin1String(name));
}

QStringList itemsOf(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

QLabel *preview(ColorPick &pick)
{
    return pick.findChild<QLabel *>(QStringLiteral("selLb"));
}

void addThroughDialog(ColorPick &pick, const QColor &colour)
{
    ModalAnswerer answer([&](QDialog *dialog) {
        static_cast<QColorDialog *>(dialog)->setCurrentColor(colour);
        dialog->accept();
    });
    pick.slotAddColor();
}

} // namespace

void TestPickers::calendarFollowsTheYearEditor()
{
    CalendarWidget calendar;
    calendar.setCurrentPage(2024, 3);
    auto *yearEdit = calendar.findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    QVERIFY(yearEdit);
    yearEdit->setValue(2025);
    QCOMPARE(calendar.yearShown(), 2025);
    QCOMPARE(calendar.monthShown(), 3);
}

void TestPickers::comboTips()
{
    ZTcomboBox box;
    box.addItems({QStringLiteral("F"), QStringLiteral("I"), QStringLiteral("P")});
    box.setItemTips({QStringLiteral("Final"), QStringLiteral("Incomplete")});
    box.slotChangeTip(1);
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(box.toolTip(), QStringLiteral("Incomplete"));
    box.slotChangeTip(2);
    QCOMPARE(box.toolTip(), QStringLiteral("P")); // no tip of its own: its text
    box.slotChangeTip(-1);
    box.slotChangeTip(3);
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(box.toolTip(), QStringLiteral("P"));
    // Choosing an item from the list sets the tip.
    emit box.activated(0);
    QCOMPARE(box.toolTip(), QStringLiteral("Final"));
}

void TestPickers::fontListsAndAllFonts()
{
    FontForm form;
    QCOMPARE(form.windowTitle(), QStringLiteral("ZTbrowse - Font"));
    QCOMPARE(itemsOf(combo(&form, "sizeBox")),
             (QStringList{"6", "7", "8", "9", "10", "11", "12", "14", "16", "18"}));
    QCOMPARE(combo(&form, "sizeBox")->currentText(), QStringLiteral("12"));
    QVERIFY(form.findChild<QTextBrowser *>(QStringLiteral("preview"))->toPlainText().contains(QStringLiteral("欢迎")));

    auto *all = form.findChild<QCheckBox *>(QStringLiteral("allCk"));
    form.setFontLists({QStringLiteral("Alpha"), QStringLiteral("Beta")}, {});
    QVERIFY(all->isChecked());
    QVERIFY(all->isHidden());
    QCOMPARE(itemsOf(combo(&form, "fontBox")), (QStringList{"Alpha", "Beta"}));

    FontForm preferred;
    preferred.setFontLists({QStringLiteral("Alpha"), QStringLiteral("Mono"), QStringLiteral("Zeta")},
                           {QStringLiteral("Mono")});
    QVERIFY(!preferred.findChild<QCheckBox *>(QStringLiteral("allCk"))->isHidden());
    QCOMPARE(itemsOf(combo(&preferred, "fontBox")), QStringList{"Mono"});
    QCOMPARE(preferred.selectedFont().family(), QStringLiteral("Mono"));
    QCOMPARE(preferred.selectedFont().pointSize(), 12);
}

void TestPickers::selectFontSwitchesLists()
{
    FontForm form;
    form.setFontLists({QStringLiteral("Alpha"), QStringLiteral("Mono"), QStringLiteral("Zeta")}, {QStringLiteral("Mono")});
    form.selectFont(QStringLiteral("Zeta"), 14);
    QVERIFY(form.findChild<QCheckBox *>(QStringLiteral("allCk"))->isChecked());
    QCOMPARE(form.selectedFont().family(), QStringLiteral("Zeta"));
    QCOMPARE(form.selectedFont().pointSize(), 14);
    // A family in neither list changes only the size; size 13 is not offered.
    form.selectFont(QStringLiteral("Nowhere"), 16);
    QCOMPARE(form.selectedFont().family(), QStringLiteral("Zeta"));
    QCOMPARE(form.selectedFont().pointSize(), 16);
    form.selectFont(QStringLiteral("Alpha"), 13);
    QCOMPARE(form.selectedFont().family(), QStringLiteral("Alpha"));
    QCOMPARE(form.selectedFont().pointSize(), 16);
    QCOMPARE(form.findChild<QTextBrowser *>(QStringLiteral("preview"))->font().family(), QStringLiteral("Alpha"));
}

void TestPickers::untickingResetsToPreferred()
{
    FontForm form;
    form.setFontLists({QStringLiteral("Alpha"), QStringLiteral("Mono"), QStringLiteral("Zeta")},
                      {QStringLiteral("Mono"), QStringLiteral("Sans")});
    form.selectFont(QStringLiteral("Zeta"), 8);
    auto *all = form.findChild<QCheckBox *>(QStringLiteral("allCk"));
    QVERIFY(all->isChecked());
    all->setChecked(false);
    QCOMPARE(itemsOf(combo(&form, "fontBox")), (QStringList{"Mono", "Sans"}));
    QCOMPARE(form.selectedFont().family(), QStringLiteral("Mono"));
    QCOMPARE(form.selectedFont().pointSize(), 12);
}

void TestPickers::colourPickerStart()
{
    ColorPick pick;
    QCOMPARE(preview(pick)->text(), QStringLiteral("#EAEAE1"));
    QCOMPARE(pick.color(), QStringLiteral("#eaeae1"));
    QCOMPARE(preview(pick)->palette().color(QPalette::WindowText), QColor(24, 24, 24));
    QCOMPARE(pick.customColors(), QString());
    QCOMPARE(pick.height(), 78);
}

void TestPickers::setColourFindsPaletteEntries()
{
    ColorPick pick;
    pick.setColor(QStringLiteral("#eaeae1"));
    QCOMPARE(pick.customColors(), QString()); // a fixed colour in any case adds nothing
    pick.setColor(QStringLiteral("#123456"));
    QCOMPARE(pick.customColors(), QStringLiteral("#123456|"));
    QCOMPARE(preview(pick)->text(), QStringLiteral("#123456"));
    pick.setColor(QStringLiteral("#123456"));
    QCOMPARE(pick.customColors(), QStringLiteral("#123456|"));
    pick.setColor(QStringLiteral("no colour"));
    QCOMPARE(preview(pick)->text(), QStringLiteral("#123456"));
}

void TestPickers::customSlotsRotate()
{
    ColorPick pick;
    addThroughDialog(pick, QColor(1, 2, 3));
    addThroughDialog(pick, QColor(4, 5, 6));
    QCOMPARE(pick.customColors(), QStringLiteral("#010203|#040506|"));
    QCOMPARE(pick.color(), QStringLiteral("#040506"));
    for (int i = 2; i < 12; ++i)
        pick.setColor(QColor(10 + i, 0, 0).name());
    QCOMPARE(pick.customColors().count(QLatin1Char('|')), 12);
    // The thirteenth replaces the first, in slot 24.
    pick.setColor(QStringLiteral("#abcdef"));
    QVERIFY(pick.customColors().startsWith(QStringLiteral("#abcdef|#040506|")));
    // A cancelled dialog changes nothing.
    ModalAnswerer cancel([](QDialog *dialog) { dialog->reject(); });
    pick.slotAddColor();
    QVERIFY(pick.customColors().startsWith(QStringLiteral("#abcdef|#040506|")));
}

void TestPickers::customColoursLoad()
{
    ColorPick pick;
    QStringList many;
    for (int i = 0; i < 14; ++i)
        many.append(QColor(i, i, i).name());
    many.insert(3, QStringLiteral("nonsense"));
    many.insert(5, QString());
    pick.setCustomColors(many.join(QLatin1Char('|')));
    const QStringList loaded = pick.customColors().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QCOMPARE(loaded.size(), 12);
    QCOMPARE(loaded.first(), QColor(0, 0, 0).name());
    QCOMPARE(loaded.last(), QColor(11, 11, 11).name()); // invalid names use no slot
}

void TestPickers::swatchesArePainted()
{
    ColorPick pick;
    pick.setCustomColors(QStringLiteral("#ffffff|#ff0000|"));
    pick.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pick));
    auto *table = pick.findChild<QTableWidget *>(QStringLiteral("colorTbl"));
    const QImage image = table->viewport()->grab().toImage();
    // Cell (0, 0) is "#FDEDEC"; its inner rectangle starts 3 pixels in.
    QCOMPARE(image.pixelColor(12, 12), QColor(0xFD, 0xED, 0xEC));
    // Custom row: white is only outlined; red is filled.
    const int customTop = table->rowViewportPosition(2);
    QCOMPARE(image.pixelColor(12, customTop + 12), table->palette().color(QPalette::Base));
    QCOMPARE(image.pixelColor(table->columnViewportPosition(1) + 12, customTop + 12), QColor(255, 0, 0));
    // The separator between the fixed and the custom rows, a 1-pixel line
    // spread over two rows by antialiasing.
    const QColor line = image.pixelColor(100, 2 * table->rowHeight(0) + 1);
    QVERIFY2(qAbs(line.red() - (189 + 255) / 2) <= 3 && qAbs(line.blue() - (199 + 255) / 2) <= 3, qPrintable(line.name()));
}

void TestPickers::revertAndSwatchClicks()
{
    ColorPick pick;
    pick.setColor(QStringLiteral("#336699"));
    auto *table = pick.findChild<QTableWidget *>(QStringLiteral("colorTbl"));
    pick.slotSelectColor(0, 1);
    QCOMPARE(preview(pick)->text(), QStringLiteral("#F5EEF8"));
    pick.slotSelectColor(2, 11); // an empty custom slot does nothing
    QCOMPARE(preview(pick)->text(), QStringLiteral("#F5EEF8"));
    pick.findChild<QToolButton *>(QStringLiteral("revertBtn"))->click();
    QCOMPARE(preview(pick)->text(), QStringLiteral("#336699"));
    QVERIFY(table->item(2, 0)->text() == QStringLiteral("24"));
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
