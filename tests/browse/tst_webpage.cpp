// The web-style page: section bars and bodies, rows built from the demo study's
// eCRF plates, group titles and shading, multi-line rows, and eCRF tables.
#include "fieldfixture.h"
#include "webpagefixture.h"

#include "fields/blankcell.h"
#include "fields/requiredmark.h"
#include "fields/zttextwidget.h"
#include "model/study.h"
#include "records/displaycolors.h"

#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Changes the demo setup's plate of that number.
void changePlate(QJsonObject &setup, int plate, const std::function<void(QJsonObject &)> &change)
{
    QJsonObject study = setup.value(QStringLiteral("study")).toObject();
    QJsonArray plates = study.value(QStringLiteral("plates")).toArray();
    for (int p = 0; p < plates.size(); ++p) {
        QJsonObject plateObject = plates.at(p).toObject();
        if (plateObject.value(QStringLiteral("number")).toInt() != plate)
            continue;
        change(plateObject);
        plates.replace(p, plateObject);
    }
    study.insert(QStringLiteral("plates"), plates);
    setup.insert(QStringLiteral("study"), study);
}

// Changes the field reference with that name on the demo setup's plate.
void changeField(QJsonObject &setup, int plate, const QString &name,
                 const std::function<void(QJsonObject &)> &change)
{
    changePlate(setup, plate, [&](QJsonObject &plateObject) {
        QJsonArray refs = plateObject.value(QStringLiteral("moduleRefs")).toArray();
        for (int m = 0; m < refs.size(); ++m) {
            QJsonObject ref = refs.at(m).toObject();
            QJsonArray fields = ref.value(QStringLiteral("fieldRefs")).toArray();
            for (int f = 0; f < fields.size(); ++f) {
                QJsonObject field = fields.at(f).toObject();
                if (field.value(QStringLiteral("name")).toString() != name)
                    continue;
                change(field);
                fields.replace(f, field);
                ref.insert(QStringLiteral("fieldRefs"), fields);
                refs.replace(m, ref);
            }
        }
        plateObject.insert(QStringLiteral("moduleRefs"), refs);
    });
}

int fieldRefId(QJsonObject &setup, int plate, const QString &name)
{
    int id = 0;
    changeField(setup, plate, name, [&id](QJsonObject &field) { id = field.value(QStringLiteral("id")).toInt(); });
    return id;
}

void addTable(QJsonObject &setup, int plate, const QJsonObject &table)
{
    changePlate(setup, plate, [&table](QJsonObject &plateObject) {
        QJsonArray tables = plateObject.value(QStringLiteral("tables")).toArray();
        tables.append(table);
        plateObject.insert(QStringLiteral("tables"), tables);
    });
}

QJsonArray texts(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// The page of a plate of the (changed) demo setup, shown.
struct DemoPage
{
    explicit DemoPage(int plateNumber, const QJsonObject &setup = demoSetup())
    {
        ok = readSetup(&study, setup);
        plate = study.getPlate(plateNumber);
        if (!ok || !plate)
            return;
        setCurrentStudy(&study);
        page = std::make_unique<WebTestPage>(plate);
        setCurrentFieldOwner(nullptr, page.get(), 1);
        page->show();
        page->renumber();
    }

    WebField *row(const QString &name) const
    {
        for (WebField *candidate : std::as_const(page->rows)) {
            if (candidate->fieldWidget && candidate->fieldWidget->field
                && candidate->fieldWidget->field->getName() == name)
                return candidate;
        }
        return nullptr;
    }

    Study study;
    Plate *plate = nullptr;
    bool ok = false;
    std::unique_ptr<WebTestPage> page;
};

void press(QWidget *widget, const QPoint &at)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QColor pixelOf(QWidget *widget, const QPoint &at)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image);
    return image.pixelColor(at);
}

QColor windowOf(const QWidget *widget)
{
    return widget->palette().color(QPalette::Window);
}

} // namespace

class TestWebPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void barsTheScreensOfAPlate();
    void barTogglesOnlyOnItsTab();
    void oneScreenNeverCollapses();
    void currentFieldLocksItsSection();
    void changedWhileCollapsedTurnsTheTabOrange();
    void collapsedSectionsAddOnlyTheirBar();
    void demoRowsGetTheirEditors_data();
    void demoRowsGetTheirEditors();
    void rowTextsFromTheField();
    void helpMarkFollowsTheEditChecks();
    void hiddenRowTakesNoHeightAndNoMark();
    void groupTitleMovesWithVisibility();
    void groupsAlternateShading();
    void blackBackgroundShadesGrey();
    void textRowKeepsItsLeastHeight();
    void cellTextGrowsAtLeastTo80();
    void tableColumnWidths_data();
    void tableColumnWidths();
    void tableSubHeadersAndTitle();
    void tableOfTheDemoFields();
    void tableHeightFollowsVisibleFields();
    void tableColoursOnTheBlackBackground();
    void tableRequiredMarks();
    void customTextsOnlyInEmptyCells();
};

void TestWebPage::init()
{
    resetFieldModule();
    displayColors() = DisplayColors();
    displayColors().scheme = 1;
}

void TestWebPage::cleanup()
{
    resetFieldModule();
    displayColors() = DisplayColors();
}

void TestWebPage::barsTheScreensOfAPlate()
{
    DemoPage two(2);
    QVERIFY(two.ok);
    QCOMPARE(two.page->bars.size(), 2);
    QCOMPARE(two.page->bars.at(0)->title, QStringLiteral("Main Screen"));
    QCOMPARE(two.page->bars.at(1)->title, QStringLiteral("Measurements"));
    for (WebScreen *bar : std::as_const(two.page->bars)) {
        QCOMPARE(bar->size(), QSize(860, 26));
        QCOMPARE(bar->titleRect,
                 QRect(0, 8, bar->fontMetrics().horizontalAdvance(bar->title) + 36, 18));
        QCOMPARE(bar->frame()->screenCount, 2);
    }
    QCOMPARE(two.page->bodies.at(0)->width(), 860);
    QVERIFY(two.page->bodies.at(1)->rows.size() > two.page->bodies.at(0)->rows.size());

    DemoPage one(1);
    QVERIFY(one.page->bars.isEmpty());
    QCOMPARE(one.page->bodies.size(), 1);
    QCOMPARE(one.page->bodies.first()->rows.size(), one.page->rows.size());
}

void TestWebPage::barTogglesOnlyOnItsTab()
{
    DemoPage two(2);
    WebScreen *bar = two.page->bars.at(1);
    WebFrame *body = bar->frame();
    QSignalSpy toggles(bar, &WebScreen::ShowScreen);

    press(bar, QPoint(bar->titleRect.right() + 20, 16));
    QCOMPARE(toggles.count(), 0);
    QVERIFY(bar->expanded);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(10, 16), bar->mapToGlobal(QPointF(10, 16)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(QApplication::sendEvent(bar, &twice));
    QCOMPARE(toggles.count(), 0);

    press(bar, QPoint(10, 16));
    QCOMPARE(toggles.count(), 1);
    QCOMPARE(toggles.first().at(0).toInt(), 1);
    QCOMPARE(toggles.first().at(1).toBool(), false);
    QVERIFY(!bar->expanded);
    QVERIFY(!body->shown);
    QVERIFY(body->isHidden());

    bar->slotShowScreen();
    QVERIFY(bar->expanded);
    QVERIFY(body->shown);
    QCOMPARE(toggles.count(), 2);
}

void TestWebPage::oneScreenNeverCollapses()
{
    QWidget holder;
    auto *bar = new WebScreen(4, QStringLiteral("Only"), &holder);
    auto *body = new WebFrame(bar, &holder);
    bar->setFrame(body);
    QVERIFY(body->isLocked());
    QSignalSpy toggles(bar, &WebScreen::ShowScreen);
    press(bar, QPoint(10, 16));
    QCOMPARE(toggles.count(), 0);
    QVERIFY(bar->expanded);

    // The light grey arrow of a locked section; white when it may collapse.
    const QPoint inArrow(9, 8 + 8);
    const QColor locked = pixelOf(bar, inArrow);
    QCOMPARE(locked, QColor(230, 230, 230));
    body->screenCount = 2;
    QVERIFY(!body->isLocked());
    QCOMPARE(pixelOf(bar, inArrow), QColor(Qt::white));
    press(bar, QPoint(10, 16));
    QCOMPARE(toggles.count(), 1);
    QVERIFY(!bar->expanded);

    // Once locked again, the collapsed bar paints itself expanded.
    body->screenCount = 1;
    pixelOf(bar, inArrow);
    QVERIFY(bar->expanded);
}

void TestWebPage::currentFieldLocksItsSection()
{
    DemoPage two(2);
    WebScreen *bar = two.page->bars.at(1);
    WebField *weight = two.row(QStringLiteral("WEIGHT"));
    QVERIFY(weight);
    QVERIFY(bar->frame()->rows.contains(weight));
    setCurrentFieldWidget(weight->fieldWidget);
    QVERIFY(bar->frame()->isLocked());
    QVERIFY(!two.page->bars.at(0)->frame()->isLocked());
    press(bar, QPoint(10, 16));
    QVERIFY(bar->expanded);

    setCurrentFieldWidget(two.row(QStringLiteral("VISDT"))->fieldWidget);
    QVERIFY(!bar->frame()->isLocked());
    press(bar, QPoint(10, 16));
    QVERIFY(!bar->expanded);
    QVERIFY(!bar->frame()->shown);
}

void TestWebPage::changedWhileCollapsedTurnsTheTabOrange()
{
    DemoPage two(2);
    WebScreen *bar = two.page->bars.at(1);
    WebFrame *body = bar->frame();
    WebField *weight = two.row(QStringLiteral("WEIGHT"));
    const QPoint inTab(3, 8 + 16);
    QCOMPARE(pixelOf(bar, inTab), QColor(128, 128, 128));

    press(bar, QPoint(10, 16));
    QVERIFY(!body->shown);
    Q_EMIT weight->fieldWidget->ValueChanged(weight->fieldWidget);
    QVERIFY(body->changed);
    QCOMPARE(pixelOf(bar, inTab), QColor(255, 128, 0));

    // Expanding clears the mark for good; collapsing again shows grey.
    press(bar, QPoint(10, 16));
    QVERIFY(body->shown);
    QVERIFY(!body->changed);
    press(bar, QPoint(10, 16));
    QCOMPARE(pixelOf(bar, inTab), QColor(128, 128, 128));

    // A value of a field hidden by its display mode marks nothing.
    WebField *height = two.row(QStringLiteral("HEIGHT"));
    height->fieldWidget->setDisplayMode(2);
    Q_EMIT height->fieldWidget->ValueChanged(height->fieldWidget);
    QVERIFY(!body->changed);
    // Nor does a field of another section.
    Q_EMIT two.row(QStringLiteral("VISDT"))->fieldWidget->ValueChanged(two.row(QStringLiteral("VISDT"))->fieldWidget);
    QVERIFY(!body->changed);
}

void TestWebPage::collapsedSectionsAddOnlyTheirBar()
{
    DemoPage two(2);
    WebFrame *first = two.page->bodies.at(0);
    WebFrame *second = two.page->bodies.at(1);
    int next = 0;
    const int firstBottom = first->layoutFieldRects(12, 52, &next);
    QCOMPARE(next, firstBottom);
    int expected = 52 + 26;
    for (WebField *row : std::as_const(first->rows)) {
        const QRect rect = row->fieldWidget->fieldRect;
        QCOMPARE(rect.topLeft(), QPoint(12, expected));
        QCOMPARE(rect.height(), row->height());
        // Field 6 of an eCRF plate keeps the width of its digits.
        if (row->fieldNumber() != 6)
            QCOMPARE(rect.width(), 860);
        expected += row->height();
    }
    QCOMPARE(firstBottom, expected);

    second->setShown(false);
    int afterSecond = 0;
    QCOMPARE(second->layoutFieldRects(12, firstBottom, &afterSecond), firstBottom + 26 + 2);
    QCOMPARE(afterSecond, firstBottom + 26);
    QCOMPARE(two.page->relayout(), firstBottom + 26 + 2 + 12);

    // A body without bar starts at y itself.
    DemoPage one(1);
    WebField *firstRow = one.page->rows.first();
    QCOMPARE(firstRow->fieldWidget->fieldRect.topLeft(), QPoint(12, 52));
}

void TestWebPage::demoRowsGetTheirEditors_data()
{
    QTest::addColumn<int>("plate");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("widgetType");
    QTest::newRow("key number") << 1 << "PID" << int(FieldWidget::NumberLine);
    QTest::newRow("date") << 1 << "ENRDT" << int(FieldWidget::DateLine);
    QTest::newRow("short text") << 1 << "INIT" << int(FieldWidget::StringLine);
    QTest::newRow("choice") << 1 << "SEX" << int(FieldWidget::ChoiceBoxes);
    QTest::newRow("check") << 1 << "CONSENT" << int(FieldWidget::CheckBox);
    QTest::newRow("time") << 2 << "VSTIME" << int(FieldWidget::TimeLine);
    QTest::newRow("number") << 2 << "WEIGHT" << int(FieldWidget::NumberLine);
    QTest::newRow("long text") << 2 << "COMMENT" << int(FieldWidget::TextBox);
    QTest::newRow("four codes") << 5 << "TERMRSN" << int(FieldWidget::ChoiceBoxes);
    QTest::newRow("scale") << 6 << "AEPAIN" << int(FieldWidget::Scale);
    QTest::newRow("40 characters") << 6 << "AETERM" << int(FieldWidget::StringLine);
}

void TestWebPage::demoRowsGetTheirEditors()
{
    QFETCH(int, plate);
    QFETCH(QString, name);
    QFETCH(int, widgetType);
    DemoPage demo(plate);
    QVERIFY(demo.ok);
    WebField *row = demo.row(name);
    QVERIFY(row);
    QCOMPARE(row->fieldWidget->widgetType, widgetType);
    QVERIFY(row->fieldWidget->webLayout);
    QCOMPARE(row->fieldWidget->objectName(),
             QStringLiteral("plt%1_%2")
                 .arg(plate, 3, 10, QLatin1Char('0'))
                 .arg(row->fieldNumber(), 3, 10, QLatin1Char('0')));
    QCOMPARE(row->fieldWidget->parentWidget(), row->editorFrame);
    QCOMPARE(row->width(), 860);
    QVERIFY(row->height() >= 34);
    QCOMPARE(row->isHidden(), false);
    QCOMPARE(row->fieldWidget->isEditable(), !row->fieldWidget->isKeyField());
}

void TestWebPage::rowTextsFromTheField()
{
    DemoPage one(1);
    WebField *initials = one.row(QStringLiteral("INIT"));
    QCOMPARE(initials->promptLabel->text(), QStringLiteral("Initials (first, middle, last)"));
    QVERIFY(!initials->spacer->isHidden());
    QVERIFY(initials->unitsLabel->isHidden());
    QCOMPARE(initials->showsRequiredMark(false), true);
    QCOMPARE(initials->promptLabel->indent(), 10);

    WebField *consent = one.row(QStringLiteral("CONSENT"));
    QCOMPARE(consent->helpText, QStringLiteral("Tick once the subject has signed the consent form."));
    QCOMPARE(consent->helpMark->toolTip(), consent->helpText);

    // Key fields show no required mark.
    QCOMPARE(one.row(QStringLiteral("PID"))->showsRequiredMark(false), false);

    DemoPage two(2);
    WebField *weight = two.row(QStringLiteral("WEIGHT"));
    QCOMPARE(weight->promptLabel->text(), QStringLiteral("Weight"));
    QCOMPARE(weight->unitsLabel->text(), QStringLiteral("kg"));
    QVERIFY(!weight->unitsLabel->isHidden());
    QCOMPARE(weight->showsRequiredMark(false), false);
    QCOMPARE(weight->promptLabel->indent(), 5);

    // Without showAsterisk no row has a mark.
    QJsonObject setup = demoSetup();
    QJsonObject study = setup.value(QStringLiteral("study")).toObject();
    study.insert(QStringLiteral("showAsterisk"), false);
    setup.insert(QStringLiteral("study"), study);
    DemoPage plain(1, setup);
    QCOMPARE(plain.row(QStringLiteral("INIT"))->showsRequiredMark(false), false);
}

void TestWebPage::helpMarkFollowsTheEditChecks()
{
    DemoPage one(1);
    WebField *consent = one.row(QStringLiteral("CONSENT"));
    WebField *sex = one.row(QStringLiteral("SEX"));
    QVERIFY(sex->helpMark->toolTip().isEmpty());

    // Without help the mark gives no bubble.
    const int before = int(QApplication::topLevelWidgets().size());
    sex->slotFieldHelp();
    QCOMPARE(int(QApplication::topLevelWidgets().size()), before);

    setEditCheckFieldHelp(QStringLiteral("Help set by an edit check"));
    setCurrentFieldWidget(consent->fieldWidget);
    consent->slotUpdateToolTip();
    QCOMPARE(consent->helpMark->toolTip(), QStringLiteral("Help set by an edit check"));
    // Other rows keep their own help.
    one.row(QStringLiteral("PID"))->slotUpdateToolTip();
    QVERIFY(one.row(QStringLiteral("PID"))->helpMark->toolTip().isEmpty());
    // An empty edit-check help leaves the tool tip.
    setEditCheckFieldHelp(QString());
    consent->slotUpdateToolTip();
    QCOMPARE(consent->helpMark->toolTip(), consent->helpText);
    setCurrentFieldWidget(nullptr);
    consent->slotUpdateToolTip();
    QCOMPARE(consent->helpMark->toolTip(), consent->helpText);

    consent->slotFieldHelp();
    QCOMPARE(int(QApplication::topLevelWidgets().size()), before + 1);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top != one.page.get())
            top->close();
    }
}

void TestWebPage::hiddenRowTakesNoHeightAndNoMark()
{
    DemoPage one(1);
    WebField *birth = one.row(QStringLiteral("BIRTHDT"));
    WebField *sex = one.row(QStringLiteral("SEX"));
    QVERIFY(birth->showsRequiredMark(false));
    const int sexTop = sex->fieldWidget->fieldRect.top();
    QSignalSpy changes(birth, &WebField::VisibleChanged);
    birth->fieldWidget->setDisplayMode(2);
    QCOMPARE(changes.count(), 1);
    QVERIFY(birth->isHidden());
    QVERIFY(!birth->showsRequiredMark(false));
    QCOMPARE(sex->fieldWidget->fieldRect.top(), sexTop - birth->height());

    birth->fieldWidget->setDisplayMode(1);
    QVERIFY(!birth->isHidden());
    QCOMPARE(sex->fieldWidget->fieldRect.top(), sexTop);

    // A blinded field counts as hidden too.
    birth->fieldWidget->setBlinded(true);
    QCOMPARE(birth->isHidden(), !birth->fieldWidget->isInputEnabled());
}

void TestWebPage::groupTitleMovesWithVisibility()
{
    QJsonObject setup = demoSetup();
    const int head = fieldRefId(setup, 1, QStringLiteral("INIT"));
    for (const char *name : {"INIT", "BIRTHDT", "SEX"})
        changeField(setup, 1, QString::fromLatin1(name),
                    [head](QJsonObject &field) { field.insert(QStringLiteral("groupFieldId"), head); });
    DemoPage one(1, setup);
    QVERIFY(one.ok);
    WebField *initials = one.row(QStringLiteral("INIT"));
    WebField *birth = one.row(QStringLiteral("BIRTHDT"));
    WebField *sex = one.row(QStringLiteral("SEX"));
    WebField *consent = one.row(QStringLiteral("CONSENT"));
    const QString title = initials->promptLabel->text();
    QCOMPARE(title, QStringLiteral("Initials (first, middle, last)"));
    QVERIFY(initials->headsGroup);
    QVERIFY(birth->continuesGroup && !birth->headsGroup);
    QVERIFY(birth->promptLabel->text().isEmpty());
    QVERIFY(birth->spacer->isHidden());
    QCOMPARE(initials->rowNumber(), birth->rowNumber());
    QCOMPARE(sex->rowNumber(), initials->rowNumber());
    QCOMPARE(consent->rowNumber(), initials->rowNumber() + 1);
    QCOMPARE(sex->groupSize, 3);
    QCOMPARE(sex->groupIndex, 3);

    // Hiding the head moves the title to the second member, which grows by the spacer.
    const int birthHeight = birth->height();
    initials->fieldWidget->setDisplayMode(2);
    QCOMPARE(birth->promptLabel->text(), title);
    QVERIFY(!birth->spacer->isHidden());
    QVERIFY(birth->height() >= birthHeight + 8);
    QVERIFY(birth->headsGroup);
    QCOMPARE(sex->groupSize, 2);
    QCOMPARE(sex->groupIndex, 2);

    // Showing it again takes the title off the second member.
    initials->fieldWidget->setDisplayMode(1);
    QVERIFY(birth->promptLabel->text().isEmpty());
    QVERIFY(birth->spacer->isHidden());
    QCOMPARE(birth->height(), birthHeight);
    QCOMPARE(initials->promptLabel->text(), title);
    QVERIFY(initials->headsGroup);

    // Every member hidden: no title, and the next row takes the next ordinal.
    const int groupOrdinal = initials->rowNumber();
    for (WebField *member : {initials, birth, sex})
        member->fieldWidget->setDisplayMode(2);
    QCOMPARE(consent->rowNumber(), groupOrdinal);
    for (WebField *member : {initials, birth, sex})
        member->fieldWidget->setDisplayMode(1);
    QCOMPARE(consent->rowNumber(), groupOrdinal + 1);
}

void TestWebPage::groupsAlternateShading()
{
    DemoPage one(1);
    for (WebField *row : std::as_const(one.page->rows)) {
        const QColor shade = windowOf(row->mainLine);
        QCOMPARE(shade.alpha(), row->rowNumber() % 2 == 1 ? 255 : 77);
        QCOMPARE(shade.rgb(), QColor(234, 234, 225).rgb());
        QCOMPARE(row->promptLabel->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    QCOMPARE(one.page->rows.at(0)->rowNumber(), 1);
    QCOMPARE(one.page->rows.at(1)->rowNumber(), 2);
}

void TestWebPage::blackBackgroundShadesGrey()
{
    displayColors().useTable = 1;
    displayColors().scheme = 0;
    DemoPage one(1);
    WebField *row = one.page->rows.first();
    QCOMPARE(windowOf(row->mainLine), QColor(51, 51, 51, 255));
    QCOMPARE(row->promptLabel->palette().color(QPalette::WindowText), QColor(204, 255, 204));

    // A dark eCRF background gives a lighter grey, never darker than 51.
    displayColors().colors[6] = QColor(10, 20, 31);
    row->updateColors();
    QCOMPARE(windowOf(row->mainLine), QColor(234, 234, 234));
    displayColors().colors[6] = QColor(100, 101, 101);
    row->updateColors();
    QCOMPARE(windowOf(row->mainLine).red(), 154); // 255 - 100.67, truncated
}

void TestWebPage::textRowKeepsItsLeastHeight()
{
    DemoPage two(2);
    WebField *comment = two.row(QStringLiteral("COMMENT"));
    QCOMPARE(comment->fieldWidget->widgetType, int(FieldWidget::TextBox));
    QCOMPARE(comment->baseHeight, 50);
    QCOMPARE(comment->mainLine->height(), 58);
    const int rowHeight = comment->height();
    QSignalSpy changes(comment, &WebField::VisibleChanged);

    const int savedEditor = comment->fieldWidget->textEditor->height();
    comment->slotResizeHeight(10);
    QCOMPARE(comment->mainLine->height(), 58);
    QCOMPARE(comment->height(), rowHeight);
    QCOMPARE(changes.count(), 0);

    comment->slotResizeHeight(120);
    QCOMPARE(comment->mainLine->height(), 128);
    QCOMPARE(comment->editorFrame->height(), 124);
    QCOMPARE(comment->height(), 120 + comment->instructionHeight + 8 + comment->spacer->height());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(comment->fieldWidget->textEditor->height(), 120 - (50 - savedEditor));

    comment->slotResizeHeight(0);
    QCOMPARE(comment->mainLine->height(), 58);
}

void TestWebPage::cellTextGrowsAtLeastTo80()
{
    QJsonObject setup = demoSetup();
    int number = 0;
    changeField(setup, 2, QStringLiteral("COMMENT"),
                [&number](QJsonObject &field) { number = field.value(QStringLiteral("number")).toInt(); });
    addTable(setup, 2,
             QJsonObject {{QStringLiteral("name"), QStringLiteral("NOTE")},
                          {QStringLiteral("rowHeaders"), texts({QStringLiteral("Note")})},
                          {QStringLiteral("columnHeaders"), texts({QStringLiteral("Text")})},
                          {QStringLiteral("fields"), QJsonArray {number}}});
    DemoPage two(2, setup);
    WebTable *table = two.page->tables.first();
    WebField *comment = two.row(QStringLiteral("COMMENT"));
    QVERIFY(comment->cell);
    QCOMPARE(comment->fieldWidget->widgetType, int(FieldWidget::TextBox));
    QCOMPARE(comment->baseHeight, 28);
    const int before = comment->mainLine->height();
    comment->slotResizeHeight(40);
    const int grown = qMax(80, table->rowHeightOf(comment) - 8);
    QCOMPARE(comment->mainLine->height(), grown + 8);
    QCOMPARE(table->extraHeight, before - 8 + comment->instructionHeight + grown);
    comment->slotResizeHeight(0);
    QCOMPARE(table->extraHeight, 0);
    QCOMPARE(comment->mainLine->height(), 28 + 8);
}

void TestWebPage::tableColumnWidths_data()
{
    QTest::addColumn<QString>("corner");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("percents");
    QTest::addColumn<int>("headerWidth");
    QTest::addColumn<QList<int>>("widths");

    QTest::newRow("no headers: equal columns") << QString() << QStringList {QString(), QString(), QString()}
                                               << QStringList {QString(), QString()} << QList<int>() << 0
                                               << QList<int> {284, 284, 284};
    QTest::newRow("few columns: header 170") << QString() << QStringList {"A", "B"} << QStringList {"x", "y"}
                                             << QList<int>() << 170
                                             << QList<int> {342, 342};
    QTest::newRow("50 50: the last takes the rest") << QString() << QStringList {"A", "B"}
                                                    << QStringList {QString()} << QList<int> {50, 50} << 0
                                                    << QList<int> {417, 443};
    QTest::newRow("70 60 0 shrink the base") << QString() << QStringList {"A", "B", "C"}
                                             << QStringList {QString()} << QList<int> {70, 60, 0} << 0
                                             << QList<int> {409, 351, 100};
}

void TestWebPage::tableColumnWidths()
{
    QFETCH(QString, corner);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, percents);
    QFETCH(int, headerWidth);
    QFETCH(QList<int>, widths);
    WebTable table(nullptr, nullptr, nullptr);
    table.setColumnWidths(percents);
    table.buildGrid(corner, columns, rows);
    QCOMPARE(table.columnWidthsUsed.first(), headerWidth);
    QCOMPARE(table.columnWidthsUsed.mid(1), widths);
    QCOMPARE(table.hasHeaderColumn, headerWidth > 0);
    const bool anyColumnHeader
        = std::any_of(columns.cbegin(), columns.cend(), [](const QString &c) { return !c.isEmpty(); });
    QCOMPARE(table.hasHeaderRow, anyColumnHeader || !corner.isEmpty());
    QCOMPARE(table.rowVisible.first(), table.hasHeaderRow);
    QCOMPARE(table.rowFrames.first()->isHidden(), !table.hasHeaderRow);
    QCOMPARE(table.columnVisible.first(), table.hasHeaderColumn);
    // Row frames: 30 high at least for the header and the first data row, 34 from the second on.
    QCOMPARE(table.rowFrames.at(0)->minimumHeight(), 30);
    QCOMPARE(table.rowFrames.at(1)->minimumHeight(), 30);
    if (table.rowFrames.size() > 2)
        QCOMPARE(table.rowFrames.at(2)->minimumHeight(), 34);
    for (int i = 0; i < widths.size(); ++i)
        QCOMPARE(table.cellFrame(0, i)->width(), widths.at(i));
    QVERIFY(!table.cellFrame(int(rows.size()), 0));
    QVERIFY(!table.cellFrame(0, int(columns.size())));
}

void TestWebPage::tableSubHeadersAndTitle()
{
    QStringList many;
    for (int i = 0; i < 6; ++i)
        many << QStringLiteral("C%1").arg(i);
    WebTable wide(nullptr, nullptr, nullptr);
    wide.buildGrid(QString(), many, {QStringLiteral("Row")});
    // Six columns or more: the widest header text + 12, at most 170.
    const int rowText = wide.fontMetrics().horizontalAdvance(QStringLiteral("Row"));
    const int equal = (854 - (rowText + 12)) / 6;
    const int rest = 854 - (rowText + 12) - 6 * equal - 2;
    QCOMPARE(wide.columnWidthsUsed.first(), rowText + 12 + qMax(rest, 0));

    WebTable table(nullptr, nullptr, nullptr);
    table.buildGrid(QString(), {QStringLiteral("Left\\Right"), QStringLiteral("Plain")}, {QStringLiteral("Row")});
    QCOMPARE(table.columnHeaderLabels.size(), 3);
    QCOMPARE(table.columnFirstLabels.size(), 2);
    const int first = table.columnWidthsUsed.at(1);
    QCOMPARE(table.columnHeaderLabels.at(0)->text(), QStringLiteral("Left"));
    QCOMPARE(table.columnHeaderLabels.at(1)->text(), QStringLiteral("Right"));
    QCOMPARE(table.columnHeaderLabels.at(0)->width(), first / 2);
    QCOMPARE(table.columnHeaderLabels.at(0)->font().weight(), QFont::Bold);
    QCOMPARE(table.columnHeaderLabels.at(0)->objectName(), QStringLiteral("cFm_0_1_0_lb"));
    QCOMPARE(table.rowHeaderLabels.first()->objectName(), QStringLiteral("cFm_1_0_rLb"));

    QCOMPARE(table.titleHeight, table.titleLabel->height());
    table.setTitle(QString());
    QVERIFY(table.titleLabel->isHidden());
    QCOMPARE(table.titleHeight, 0);
    table.setTitle(QStringLiteral("One line"));
    QVERIFY(table.titleHeight >= 30);
    QCOMPARE(table.titleLabel->height(), table.titleHeight);
    QVERIFY(!table.titleLabel->isHidden());
    const int oneLine = table.titleHeight;
    table.setTitle(QStringLiteral("<p>First</p><p>Second</p><p>Third</p>"));
    const int threeParagraphs = table.titleHeight;
    QVERIFY(threeParagraphs > oneLine);
    QCOMPARE(table.titleLabel->height(), threeParagraphs);
}

namespace {

// Plate 2 of the demo with WEIGHT, HEIGHT, SYSBP and DIABP in a two by two table.
QJsonObject demoWithTable(const QJsonObject &extra = {})
{
    QJsonObject setup = demoSetup();
    for (const char *name : {"WEIGHT", "HEIGHT"})
        changeField(setup, 2, QString::fromLatin1(name),
                    [](QJsonObject &field) { field.insert(QStringLiteral("required"), QStringLiteral("Required")); });
    changeField(setup, 2, QStringLiteral("SYSBP"),
                [](QJsonObject &field) { field.insert(QStringLiteral("required"), QStringLiteral("Required")); });
    QList<int> numbers;
    for (const char *name : {"WEIGHT", "HEIGHT", "SYSBP", "DIABP"})
        changeField(setup, 2, QString::fromLatin1(name),
                    [&numbers](QJsonObject &field) { numbers << field.value(QStringLiteral("number")).toInt(); });
    QJsonObject table {{QStringLiteral("name"), QStringLiteral("BODY")},
                       {QStringLiteral("title"), QStringLiteral("Body measurements")},
                       {QStringLiteral("rowHeaders"), texts({QStringLiteral("Size"), QStringLiteral("Pressure")})},
                       {QStringLiteral("columnHeaders"), texts({QStringLiteral("First"), QStringLiteral("Second")})},
                       {QStringLiteral("rowHeaderColors"),
                        texts({QStringLiteral("#ff0000"), QStringLiteral("#00ff00")})},
                       {QStringLiteral("fields"),
                        QJsonArray {numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3)}}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        table.insert(it.key(), it.value());
    addTable(setup, 2, table);
    return setup;
}

} // namespace

void TestWebPage::tableOfTheDemoFields()
{
    DemoPage two(2, demoWithTable());
    QVERIFY(two.ok);
    QCOMPARE(two.page->tables.size(), 1);
    WebTable *table = two.page->tables.first();
    WebField *weight = two.row(QStringLiteral("WEIGHT"));
    WebField *diabp = two.row(QStringLiteral("DIABP"));
    QVERIFY(weight->cell);
    QCOMPARE(weight->table(), table);
    QCOMPARE(weight->parentWidget(), table->cellFrame(0, 0));
    QCOMPARE(diabp->parentWidget(), table->cellFrame(1, 1));
    QCOMPARE(table->firstField(), weight);
    QCOMPARE(table->lastField(), diabp);
    QVERIFY(weight->promptLabel->isHidden());
    QVERIFY(weight->helpMark->isHidden());
    QCOMPARE(table->columnWidthOf(weight->fieldNumber()), table->columnWidthsUsed.at(1));
    QCOMPARE(table->columnWidthOf(1), 0);
    QCOMPARE(table->rowHeightOf(diabp), table->rowHeights.at(2));

    // The whole table counts as one item of the page.
    QCOMPARE(diabp->rowNumber(), weight->rowNumber());
    QCOMPARE(table->rowNumber, weight->rowNumber());
    QCOMPARE(two.row(QStringLiteral("PULSE"))->rowNumber(), weight->rowNumber() + 1);

    // The table's cells get their rectangles inside the grid.
    const QRect weightRect = weight->fieldWidget->fieldRect;
    const QRect diabpRect = diabp->fieldWidget->fieldRect;
    QCOMPARE(weightRect.width(), table->columnWidthsUsed.at(1));
    QCOMPARE(weightRect.height(), table->rowHeights.at(1));
    QCOMPARE(diabpRect.left(), weightRect.left() + table->columnWidthsUsed.at(1));
    QCOMPARE(diabpRect.top(), weightRect.top() + table->rowHeights.at(1));
    QCOMPARE(weightRect.left(), 12 + table->columnWidthsUsed.at(0));

    // The field's value is typed in its cell like anywhere else.
    QCOMPARE(weight->fieldWidget->assignValue(QStringLiteral("72.5")), QString());
    QCOMPARE(weight->fieldWidget->value(), QStringLiteral("072.5"));
}

void TestWebPage::tableHeightFollowsVisibleFields()
{
    DemoPage two(2, demoWithTable());
    WebTable *table = two.page->tables.first();
    const int full = table->layoutHeight();
    int expected = table->topGapHeight + table->titleHeight + 1;
    for (int k = 0; k < table->rowHeights.size(); ++k)
        expected += table->rowVisible.at(k) ? table->rowHeights.at(k) : 0;
    QCOMPARE(full, expected);

    WebField *sys = two.row(QStringLiteral("SYSBP"));
    WebField *dia = two.row(QStringLiteral("DIABP"));
    sys->fieldWidget->setDisplayMode(2);
    QCOMPARE(table->layoutHeight(), full);
    dia->fieldWidget->setDisplayMode(2);
    QCOMPARE(table->updateRowVisibility(), 1);
    QCOMPARE(table->layoutHeight(), full - table->rowHeights.at(2));
    QVERIFY(table->rowFrames.at(2)->isHidden());

    for (const char *name : {"WEIGHT", "HEIGHT"})
        two.row(QString::fromLatin1(name))->fieldWidget->setDisplayMode(2);
    QCOMPARE(table->layoutHeight(), 0);
    QVERIFY(table->isHidden());
    dia->fieldWidget->setDisplayMode(1);
    QCOMPARE(table->layoutHeight(), table->topGapHeight + table->titleHeight + 1 + table->rowHeights.at(0)
                                        + table->rowHeights.at(2));
    QVERIFY(!table->isHidden());

    // A grown text in a cell adds its extra height.
    table->extraHeight = 40;
    QCOMPARE(table->layoutHeight(), table->topGapHeight + table->titleHeight + 1 + table->rowHeights.at(0)
                                        + table->rowHeights.at(2) + 40);
}

void TestWebPage::tableColoursOnTheBlackBackground()
{
    DemoPage light(2, demoWithTable());
    WebTable *table = light.page->tables.first();
    QCOMPARE(windowOf(table->cells.at(3)), QColor(255, 0, 0, 255)); // design colour of row 1's header
    const bool evenRow = table->rowNumber % 2 == 0;
    QCOMPARE(windowOf(table->rowFrames.first()).alpha(), evenRow ? 77 : 255);

    displayColors().useTable = 1;
    displayColors().scheme = 0;
    table->applyColors();
    const int alpha = evenRow ? 77 : 255;
    QCOMPARE(windowOf(table->rowFrames.first()), QColor(51, 51, 51, alpha));
    QCOMPARE(windowOf(table->cells.at(3)), QColor(51, 51, 51, alpha));
    for (QLabel *label : std::as_const(table->allHeaderLabels))
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(204, 255, 204));
    QCOMPARE(table->titleLabel->palette().color(QPalette::WindowText), QColor(204, 255, 204));
}

void TestWebPage::tableRequiredMarks()
{
    DemoPage two(2, demoWithTable());
    WebTable *table = two.page->tables.first();
    QVERIFY(two.row(QStringLiteral("WEIGHT"))->showsRequiredMark(true));
    QVERIFY(!two.row(QStringLiteral("WEIGHT"))->showsRequiredMark(false));
    QVERIFY(!two.row(QStringLiteral("DIABP"))->showsRequiredMark(true));
    // Both fields of the first row are required: a red mark at the top left of its header.
    // The top of the mark's upright stroke, above any text of the label.
    const QPoint inMark(2 + 3, 1);
    QCOMPARE(pixelOf(table->rowHeaderLabels.at(0), inMark).red(), 225);
    // One field of the second row is not: no mark.
    QVERIFY(pixelOf(table->rowHeaderLabels.at(1), inMark) != QColor(225, 0, 0));

    // Without a header column the first sub-header of each column carries the mark.
    DemoPage columns(2, demoWithTable({{QStringLiteral("rowHeaders"), texts({QString(), QString()})}}));
    WebTable *byColumn = columns.page->tables.first();
    QVERIFY(!byColumn->hasHeaderColumn);
    QCOMPARE(pixelOf(byColumn->columnFirstLabels.at(0), inMark).red(), 225);
    QVERIFY(pixelOf(byColumn->columnFirstLabels.at(1), inMark) != QColor(225, 0, 0));
}

void TestWebPage::customTextsOnlyInEmptyCells()
{
    QJsonObject setup = demoSetup();
    QList<int> numbers;
    for (const char *name : {"WEIGHT", "HEIGHT"})
        changeField(setup, 2, QString::fromLatin1(name),
                    [&numbers](QJsonObject &field) { numbers << field.value(QStringLiteral("number")).toInt(); });
    addTable(setup, 2,
             QJsonObject {{QStringLiteral("name"), QStringLiteral("SIZE")},
                          {QStringLiteral("rowHeaders"), texts({QStringLiteral("Size"), QStringLiteral("Note")})},
                          {QStringLiteral("columnHeaders"),
                           texts({QStringLiteral("Weight"), QStringLiteral("Height")})},
                          {QStringLiteral("columnAligns"), texts({QStringLiteral("right"), QStringLiteral("center")})},
                          {QStringLiteral("fields"), QJsonArray {numbers.at(0), numbers.at(1), 0, 0}},
                          {QStringLiteral("customTexts"),
                           texts({QStringLiteral("hidden under a field"), QString(), QStringLiteral("<b>kg</b> only"),
                                  QStringLiteral("cm")})}});
    DemoPage two(2, setup);
    QVERIFY(two.ok);
    WebTable *table = two.page->tables.first();
    QCOMPARE(table->customTextCells.size(), 2);
    QCOMPARE(table->customTextCells.at(0)->parentWidget(), table->cellFrame(1, 0));
    QCOMPARE(table->customTextCells.at(0)->toPlainText(), QStringLiteral("kg only"));
    QCOMPARE(table->customTextCells.at(1)->parentWidget(), table->cellFrame(1, 1));
    QCOMPARE(table->customTextCells.at(0)->width(), table->columnWidthsUsed.at(1) - 4);
    // The text-only row has no shown field: it is hidden.
    QCOMPARE(table->updateRowVisibility(), 1);
    QVERIFY(table->rowFrames.at(2)->isHidden());

    // A right-aligned column puts the field at the cell's right edge.
    WebField *weight = two.row(QStringLiteral("WEIGHT"));
    auto *grid = static_cast<QGridLayout *>(table->cellFrame(0, 0)->layout());
    const int content = weight->contentWidth();
    const int width = table->columnWidthsUsed.at(1);
    const int gaps = width / content + 1;
    int index = -1;
    int row = 0;
    int column = 0;
    int span = 0;
    index = grid->indexOf(weight);
    grid->getItemPosition(index, &row, &column, &span, &span);
    QCOMPARE(column, gaps);
}

QTEST_MAIN(TestWebPage)
#include "tst_webpage.moc"
