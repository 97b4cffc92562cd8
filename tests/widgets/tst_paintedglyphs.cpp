#include "widgets/buttonfaces.h"
#include "widgets/itemglyphs.h"
#include "widgets/loginbuttonfaces.h"
#include "widgets/statuspainter.h"
#include "widgets/toolbaricons.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <functional>

// The painted glyphs, icons and faces, rendered into images on white and probed
// at the pixels their geometry names. Antialiased edges blend with the white
// background, so probes sit inside filled areas or compare colour families.
class TestPaintedGlyphs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barGlyphColours_data();
    void barGlyphColours();
    void missedCodesLookAlike();
    void tallCellsCentreTheGlyph();
    void shapeGlyphs_data();
    void shapeGlyphs();
    void marks();
    void groupBadgeStaysBelowCellTop();
    void statusPixmapIsTransparent();
    void statusButtonFaces();
    void framedFaces();
    void playFaceFocusRing();
    void roundedFaces();
    void splitterBand();
    void focusFrame();
    void toolbarIcons();
    void chevronAndArrowUseHeight();
    void volumeMovesDownWithWidth();
    void pixmaps();
    void badges();
    void transitionLabel();
    void studyCards();
    void fourSquareMark();
    void primaryButtonFaces();
};

namespace {

using Painting = std::function<void(QPainter *)>;

QImage render(const QSize &size, const Painting &paint, const QColor &background = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    paint(&painter);
    painter.end();
    return image;
}

QImage renderWidget(QWidget *widget, const std::function<void(QWidget *, QPainter *)> &paint)
{
    return render(widget->size(), [&](QPainter *p) { paint(widget, p); });
}

// The colour a fill of the given colour and alpha gives on white.
QColor onWhite(const QColor &colour, int alpha)
{
    const auto mix = [alpha](int c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

bool near(const QColor &actual, const QColor &expected, int tolerance = 6)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

#define QVERIFY_NEAR(image, x, y, colour)                                                                           \
    QVERIFY2(near((image).pixelColor(x, y), colour),                                                               \
             qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")                                          \
                                .arg(x)                                                                              \
                                .arg(y)                                                                              \
                                .arg((image).pixelColor(x, y).name(), QColor(colour).name())))

const QColor white(Qt::white);

bool isWhite(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == white;
}

// True when any pixel of the column range between the rows is not white.
bool hasInk(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != white)
                return true;
    return false;
}

bool isGreyInk(const QColor &colour)
{
    return colour.red() == colour.green() && colour.green() == colour.blue() && colour.red() < 250;
}

bool isGreenInk(const QColor &colour)
{
    return colour.green() > colour.red() + 60 && colour.green() > colour.blue() + 40;
}

bool imagesNear(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!near(a.pixelColor(x, y), b.pixelColor(x, y), tolerance))
                return false;
    return true;
}

int inkRowTop(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        if (hasInk(image, QRect(0, y, image.width(), 1)))
            return y;
    return -1;
}

} // namespace

void TestPaintedGlyphs::barGlyphColours_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("blue");
    QTest::addColumn<QColor>("lowerFill");
    QTest::addColumn<QColor>("upperFill");

    // The bar outline is (9, 3, 4, 16) in a 22-pixel cell; its lower half (9, 11, 4, 8).
    QTest::newRow("nothing: outline only") << 0 << false << white << white;
    QTest::newRow("partial: lower half red") << 3 << false << onWhite(QColor(255, 0, 0), 128) << white;
    QTest::newRow("partial 1 like 3") << 1 << false << onWhite(QColor(255, 0, 0), 128) << white;
    QTest::newRow("partial in blue") << 3 << true << onWhite(QColor(0, 166, 255), 128) << white;
    QTest::newRow("complete: whole bar green") << 2 << false << onWhite(QColor(0, 204, 0), 128)
                                               << onWhite(QColor(0, 204, 0), 128);
    QTest::newRow("blue flag leaves complete green") << 2 << true << onWhite(QColor(0, 204, 0), 128)
                                                     << onWhite(QColor(0, 204, 0), 128);
    QTest::newRow("pending: outline only") << 4 << false << white << white;
}

void TestPaintedGlyphs::barGlyphColours()
{
    QFETCH(int, code);
    QFETCH(bool, blue);
    QFETCH(QColor, lowerFill);
    QFETCH(QColor, upperFill);
    const QImage image = render(QSize(22, 22), [&](QPainter *p) {
        StatusPainter().paintStatusGlyph(p, QRect(0, 0, 22, 22), code, false, false, blue);
    });
    QVERIFY_NEAR(image, 11, 15, lowerFill);
    QVERIFY_NEAR(image, 11, 7, upperFill);
    // Nothing outside the bar and the mark column.
    QVERIFY(!hasInk(image, QRect(15, 0, 7, 22)));
    QVERIFY(!hasInk(image, QRect(0, 0, 22, 2)));
}

void TestPaintedGlyphs::missedCodesLookAlike()
{
    const auto glyph = [](int code) {
        return render(QSize(22, 22), [code](QPainter *p) {
            StatusPainter().paintStatusGlyph(p, QRect(0, 0, 22, 22), code, false, false, false);
        });
    };
    const QImage missed = glyph(5);
    QCOMPARE(glyph(-1), missed);
    QCOMPARE(glyph(6), missed);
    QCOMPARE(glyph(99), missed);
    QVERIFY(missed != glyph(0)); // dotted, not solid
    // Pending is bar orange (255, 128, 0) in the bar glyph: the outline's left edge is orange.
    const QImage pending = glyph(4);
    const QColor edge = pending.pixelColor(9, 10);
    QVERIFY2(edge.red() > 240 && edge.green() > 120 && edge.green() < 200 && edge.blue() < 140, qPrintable(edge.name()));
}

void TestPaintedGlyphs::tallCellsCentreTheGlyph()
{
    const auto glyphTop = [](int height) {
        return inkRowTop(render(QSize(22, height), [height](QPainter *p) {
            StatusPainter().paintStatusGlyph(p, QRect(0, 0, 22, height), 2, false, false, false);
        }));
    };
    const int top = glyphTop(22);
    QCOMPARE(glyphTop(30), top + 4);
    QCOMPARE(glyphTop(31), top + 4);
    // A lower cell shrinks the glyph: no offset.
    QCOMPARE(glyphTop(16), top);
}

void TestPaintedGlyphs::shapeGlyphs_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("code");
    QTest::addColumn<QColor>("shapeFill");
    QTest::addColumn<bool>("bar");

    // 36 x 22 cell: the circle is inscribed in (15, 4, 14, 14), its centre (22, 11).
    QTest::newRow("circle, nothing: no bar") << 0 << 0 << white << false;
    QTest::newRow("circle, complete") << 0 << 2 << onWhite(QColor(0, 204, 0), 128) << true;
    QTest::newRow("square, partial") << 1 << 3 << onWhite(QColor(255, 0, 0), 128) << true;
    QTest::newRow("diamond, pending in shape orange") << 2 << 4 << onWhite(QColor(255, 153, 0), 128) << true;
    QTest::newRow("diamond, missed") << 2 << 5 << white << true;
}

void TestPaintedGlyphs::shapeGlyphs()
{
    QFETCH(int, shape);
    QFETCH(int, code);
    QFETCH(QColor, shapeFill);
    QFETCH(bool, bar);
    const QImage image = render(QSize(36, 22), [&](QPainter *p) {
        const StatusPainter status;
        const QRect cell(0, 0, 36, 22);
        if (shape == 0)
            status.paintCircleGlyph(p, cell, code, false, false);
        else if (shape == 1)
            status.paintSquareGlyph(p, cell, code, false, false);
        else
            status.paintDiamondGlyph(p, cell, code, false, false);
    });
    QVERIFY_NEAR(image, 22, 11, shapeFill);
    QCOMPARE(hasInk(image, QRect(8, 2, 6, 18)), bar);
    QVERIFY(hasInk(image, QRect(15, 2, 16, 18))); // the shape's outline
}

void TestPaintedGlyphs::marks()
{
    const auto glyph = [](bool plus, bool check) {
        return render(QSize(22, 22), [=](QPainter *p) {
            StatusPainter().paintStatusGlyph(p, QRect(0, 0, 22, 22), 2, plus, check, false);
        });
    };
    // The plus is centred on (4, 15) in mark grey; the check runs through (4, 10) in the code's colour.
    const QImage plus = glyph(true, false);
    QVERIFY_NEAR(plus, 4, 15, QColor(169, 169, 169));
    QVERIFY(isWhite(plus, 4, 9));
    const QImage check = glyph(false, true);
    const QColor bend = check.pixelColor(4, 9);
    QVERIFY2(bend.green() > bend.red() + 60, qPrintable(bend.name()));
    QVERIFY(isWhite(check, 4, 15));
    const QImage both = glyph(true, true);
    QVERIFY_NEAR(both, 4, 15, QColor(169, 169, 169));
    QCOMPARE(both.pixelColor(4, 9), bend);
}

void TestPaintedGlyphs::groupBadgeStaysBelowCellTop()
{
    // In a 40-pixel cell the figures move down by 9; the badge stays at the cell's top + 10:
    // its inner disc is (22, 11, 10, 10) with a white triangle (24, 14) - (30, 14) - (27, 20).
    const QColor slate(99, 115, 131);
    const QImage expanded = render(QSize(36, 40), [](QPainter *p) {
        StatusPainter().paintGroupGlyph(p, QRect(0, 0, 36, 40), true);
    });
    QVERIFY_NEAR(expanded, 27, 15, white);
    QVERIFY_NEAR(expanded, 24, 18, slate);
    QVERIFY_NEAR(expanded, 27, 12, slate);
    const QImage collapsed = render(QSize(36, 40), [](QPainter *p) {
        StatusPainter().paintGroupGlyph(p, QRect(0, 0, 36, 40), false);
    });
    QVERIFY(isWhite(collapsed, 24, 18));
    // The front head (inscribed in (8, 12, 8, 8) after the 9-pixel offset) is filled slate.
    QVERIFY_NEAR(collapsed, 12, 16, QColor(119, 136, 153));
}

void TestPaintedGlyphs::statusPixmapIsTransparent()
{
    const QImage image = StatusPainter().statusPixmap(2, false, false, false).toImage();
    QCOMPARE(image.size(), QSize(22, 22));
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(20, 11).alpha(), 0);
    QVERIFY(image.pixelColor(11, 10).alpha() > 100);
}

void TestPaintedGlyphs::statusButtonFaces()
{
    QPushButton button(QStringLiteral(" "));
    button.resize(80, 24);
    const auto face = [&](int kind, bool emphasise, bool pressed, bool hovered) {
        return renderWidget(&button, [=](QWidget *w, QPainter *p) {
            StatusPainter::paintStatusButton(static_cast<QAbstractButton *>(w), p, kind, emphasise, pressed, hovered);
        });
    };
    QVERIFY_NEAR(face(2, false, false, true), 40, 5, onWhite(QColor(0, 204, 0), 169));
    QVERIFY_NEAR(face(2, false, true, false), 40, 5, QColor(0, 204, 0));
    QVERIFY_NEAR(face(2, false, false, false), 40, 5, onWhite(QColor(0, 204, 0), 128));
    QVERIFY_NEAR(face(4, false, true, false), 40, 5, QColor(255, 153, 0));
    QVERIFY_NEAR(face(4, false, false, true), 40, 5, QColor(229, 241, 251));
    QVERIFY_NEAR(face(4, false, false, false), 40, 5, white);
    // Incomplete is tinted while final is impossible (emphasise), also without the focus.
    QVERIFY_NEAR(face(3, true, false, false), 40, 5, onWhite(QColor(255, 0, 0), 128));
    QVERIFY_NEAR(face(3, false, false, false), 40, 5, white);
    QVERIFY_NEAR(face(0, false, false, true), 40, 5, QColor(229, 241, 251));
    QVERIFY(StatusPainter().statusPixmap(0, false, false, false).width() == 22);

    button.setEnabled(false);
    const QImage disabled = face(2, true, true, true);
    QVERIFY_NEAR(disabled, 40, 5, white);
    // The 1-pixel border on the top edge covers half of the first row.
    QVERIFY_NEAR(disabled, 40, 0, onWhite(QColor(208, 208, 208), 128));

    // Nothing is painted without a button.
    const QImage none = render(QSize(20, 20), [](QPainter *p) {
        StatusPainter::paintStatusButton(nullptr, p, 2, false, true, true);
    });
    QVERIFY(!hasInk(none, none.rect()));
}

void TestPaintedGlyphs::framedFaces()
{
    QToolButton button;
    button.resize(22, 22);
    const auto face = [&](bool pressed) {
        return renderWidget(&button, [=](QWidget *w, QPainter *p) { paintPlusBox(w, p, pressed); });
    };
    // Plus: strokes through (11, 7..15) and (7..15, 11), pen 2.
    const QImage pressed = face(true);
    QVERIFY_NEAR(pressed, 3, 3, QColor(218, 218, 218));
    QVERIFY_NEAR(pressed, 11, 9, QColor(0, 204, 0));
    QVERIFY_NEAR(face(false), 11, 9, QColor(0, 179, 0));
    QVERIFY_NEAR(face(false), 3, 3, white);

    button.setEnabled(false);
    const QImage disabled = face(true);
    QVERIFY_NEAR(disabled, 3, 3, white);
    QVERIFY_NEAR(disabled, 11, 9, QColor(192, 192, 192));
    QVERIFY(isGreyInk(disabled.pixelColor(0, 11)));

    button.setEnabled(true);
    const QImage minus = renderWidget(&button, [](QWidget *w, QPainter *p) { paintMinusBox(w, p, false); });
    QVERIFY_NEAR(minus, 9, 11, QColor(255, 0, 0));
    QVERIFY(isWhite(minus, 11, 8));
    const QImage none = render(QSize(22, 22), [](QPainter *p) { paintPlusBox(nullptr, p, true); });
    QVERIFY(!hasInk(none, none.rect()));
}

void TestPaintedGlyphs::playFaceFocusRing()
{
    QToolButton button;
    button.resize(22, 22);
    button.show();
    QApplication::setActiveWindow(&button);
    button.setFocus();
    QTRY_VERIFY(button.hasFocus());
    // The ring (2, 2, 18, 18) is drawn over the frame, 2 pixels inside it.
    const QImage focused = renderWidget(&button, [](QWidget *w, QPainter *p) { paintPlayBox(w, p, false); });
    QVERIFY_NEAR(focused, 11, 2, QColor(179, 216, 253));
    button.clearFocus();
    const QImage plain = renderWidget(&button, [](QWidget *w, QPainter *p) { paintPlayBox(w, p, false); });
    QVERIFY_NEAR(plain, 11, 2, white);
}

void TestPaintedGlyphs::roundedFaces()
{
    QToolButton button;
    button.resize(30, 24);
    button.setCheckable(true);
    button.setChecked(true);
    const QImage checked = renderWidget(&button, [](QWidget *w, QPainter *p) {
        paintRoundedButton(static_cast<QAbstractButton *>(w), p, false, false);
    });
    QVERIFY_NEAR(checked, 4, 12, QColor(208, 227, 245));
    QVERIFY(checked.pixelColor(0, 12) != QColor(50, 120, 205)); // no blue ring without focus or hover
    const QImage hovered = renderWidget(&button, [](QWidget *w, QPainter *p) {
        paintRoundedButton(static_cast<QAbstractButton *>(w), p, false, true);
    });
    QVERIFY_NEAR(hovered, 0, 12, QColor(50, 120, 205));

    QToolButton square;
    square.resize(24, 24);
    const QImage plus = renderWidget(&square, [](QWidget *w, QPainter *p) { paintPlusButton(w, p); });
    QVERIFY_NEAR(plus, 6, 6, QColor(135, 175, 252));
    // The white strokes cross on the pixel boundary at (12, 12).
    QVERIFY(near(plus.pixelColor(12, 12), white, 16));
    // Next and down: the down face is the next face turned by a quarter.
    const QImage next = renderWidget(&square, [](QWidget *w, QPainter *p) { paintNextButton(w, p, true); });
    const QImage down = renderWidget(&square, [](QWidget *w, QPainter *p) { paintDownButton(w, p, true); });
    QVERIFY(imagesNear(down, next.transformed(QTransform().rotate(90)), 48));
    QVERIFY(!imagesNear(down, next, 48));
}

void TestPaintedGlyphs::splitterBand()
{
    QToolButton handle;
    handle.resize(10, 60);
    handle.setCheckable(true);
    // The band is 120 pixels high, clipped by the shorter handle: every row is tinted.
    const QImage image = renderWidget(&handle, [](QWidget *w, QPainter *p) {
        paintSplitterHandle(static_cast<QAbstractButton *>(w), p, false, true);
    });
    QVERIFY_NEAR(image, 1, 0, QColor(205, 226, 254));
    QVERIFY_NEAR(image, 1, 59, QColor(205, 226, 254));
    QVERIFY_NEAR(image, 5, 30, QColor(96, 96, 96));
}

void TestPaintedGlyphs::focusFrame()
{
    QToolButton widget;
    widget.resize(40, 30);
    widget.show();
    QApplication::setActiveWindow(&widget);
    widget.setFocus();
    QTRY_VERIFY(widget.hasFocus());
    // Width 0 is drawn 4 wide: 2 pixels inside the edge are still blue.
    const QImage focused = renderWidget(&widget, [](QWidget *w, QPainter *p) { paintFocusFrame(w, p, 0); });
    QVERIFY_NEAR(focused, 1, 15, QColor(143, 183, 233));
    widget.clearFocus();
    const QImage plain = renderWidget(&widget, [](QWidget *w, QPainter *p) { paintFocusFrame(w, p, 0); });
    QVERIFY(isWhite(plain, 1, 15));
    QVERIFY(!isWhite(plain, 0, 15));
}

void TestPaintedGlyphs::toolbarIcons()
{
    const QRect rect(0, 0, 22, 22);
    // Stop: the square (7, 7, 8, 8), grey when enabled, light grey when not.
    const QImage enabled = render(rect.size(), [&](QPainter *p) { paintStopIcon(p, rect, true, false); });
    QVERIFY_NEAR(enabled, 11, 11, QColor(108, 108, 108));
    QVERIFY(isWhite(enabled, 0, 11));
    const QImage disabled = render(rect.size(), [&](QPainter *p) { paintStopIcon(p, rect, false, true); });
    QVERIFY_NEAR(disabled, 11, 11, QColor(192, 192, 192));
    QVERIFY(!isWhite(disabled, 0, 11)); // framed
    // Pause: bars at x 7..10 and 12..15.
    const QImage pause = render(rect.size(), [&](QPainter *p) { paintPauseIcon(p, rect, true, false); });
    QVERIFY_NEAR(pause, 8, 11, QColor(108, 108, 108));
    QVERIFY(pause.pixelColor(11, 11).lightness() > pause.pixelColor(8, 11).lightness() + 60);
    // The magnifiers sit on the light plate.
    const QImage zoom = render(rect.size(), [&](QPainter *p) { paintZoomInIcon(p, rect, true, false); });
    QVERIFY_NEAR(zoom, 2, 18, QColor(236, 236, 236));
    // An empty rectangle paints nothing.
    const QImage none = render(rect.size(), [](QPainter *p) {
        paintPlayIcon(p, QRect(), true, true);
        paintPadlock(p, QRect(), Qt::red, true);
        paintClearButton(p, QRect(), Qt::red);
        paintChevron(p, QRectF(), Qt::red, true);
    });
    QVERIFY(!hasInk(none, none.rect()));
    // The padlock's body (1, 6, w - 2, h - 6) is filled when locked, outlined when open.
    const QImage locked = render(QSize(16, 16), [](QPainter *p) { paintPadlock(p, QRect(0, 0, 16, 16), Qt::red, true); });
    QVERIFY_NEAR(locked, 8, 11, QColor(255, 0, 0));
    const QImage open = render(QSize(16, 16), [](QPainter *p) { paintPadlock(p, QRect(0, 0, 16, 16), Qt::red, false); });
    QVERIFY(isWhite(open, 8, 11));
    // The clear button: a disc with a white cross.
    const QImage clear = render(rect.size(), [&](QPainter *p) { paintClearButton(p, rect, Qt::blue); });
    QVERIFY_NEAR(clear, 11, 11, white);
    QVERIFY_NEAR(clear, 11, 5, QColor(0, 0, 255));
}

void TestPaintedGlyphs::chevronAndArrowUseHeight()
{
    // A wide rectangle keeps the glyph in the square of its height, at the left.
    const QImage arrow = render(QSize(60, 12), [](QPainter *p) {
        paintArrowIcon(p, QRectF(0, 0, 60, 12), Qt::black, true);
    });
    QVERIFY(hasInk(arrow, QRect(0, 0, 12, 12)));
    QVERIFY(!hasInk(arrow, QRect(13, 0, 47, 12)));
    // Down: (4, 4) - (8, 4) - (6, 8), filled.
    QVERIFY_NEAR(arrow, 6, 5, QColor(0, 0, 0));
    const QImage chevron = render(QSize(60, 12), [](QPainter *p) {
        paintChevron(p, QRectF(0, 0, 60, 12), Qt::black, false);
    });
    QVERIFY(!hasInk(chevron, QRect(13, 0, 47, 12)));
}

void TestPaintedGlyphs::volumeMovesDownWithWidth()
{
    // The speaker's box and cone lie in the columns 3 to 11; the arcs right of them stay put.
    const auto top = [](int width) {
        const QRect rect(0, 0, width, 30);
        const QImage image = render(rect.size(), [&](QPainter *p) { paintVolumeIcon(p, rect, true, false); });
        return inkRowTop(image.copy(0, 0, 11, 30));
    };
    QCOMPARE(top(30), top(22) + 4);
}

void TestPaintedGlyphs::pixmaps()
{
    QCOMPARE(transparentPixmap(0, -3).size(), QSize(1, 1));
    QCOMPARE(transparentPixmap24x16().size(), QSize(24, 16));
    QCOMPARE(transparentPixmap16().toImage().pixelColor(8, 8).alpha(), 0);
    const QImage onWhiteCheck = checkMarkPixmap(false).toImage();
    QCOMPARE(onWhiteCheck.pixelColor(0, 0), white);
    QVERIFY(isGreenInk(onWhiteCheck.pixelColor(5, 10)));
    QCOMPARE(checkMarkPixmap(true).toImage().pixelColor(0, 0).alpha(), 0);
    const QImage cross = crossMarkPixmap().toImage();
    QCOMPARE(cross.pixelColor(8, 8).red(), 255);
    QCOMPARE(cross.pixelColor(0, 0).alpha(), 0);
    const QImage lock = lockedPixmap().toImage();
    QCOMPARE(lock.pixelColor(8, 12), QColor(204, 0, 0));
}

void TestPaintedGlyphs::badges()
{
    // A text badge with an invalid plate colour: no outer fill, but the grey frame.
    const QImage noPlate = render(QSize(30, 20), [](QPainter *p) {
        paintTextBadge(p, QRectF(0, 0, 30, 20), QColor(), Qt::yellow, QString(), Qt::black);
    });
    QVERIFY(isWhite(noPlate, 15, 1));
    QVERIFY_NEAR(noPlate, 15, 10, QColor(255, 255, 0));
    QVERIFY(!isWhite(noPlate, 0, 10));
    const QImage plate = render(QSize(30, 20), [](QPainter *p) {
        paintTextBadge(p, QRectF(0, 0, 30, 20), Qt::blue, Qt::yellow, QString(), Qt::black);
    });
    QVERIFY_NEAR(plate, 15, 1, QColor(0, 0, 255));

    // Info badge: a ring in the colour round a light grey disc.
    const QImage info = render(QSize(20, 20), [](QPainter *p) { paintInfoBadge(p, QRect(0, 0, 20, 20), Qt::blue); });
    QVERIFY_NEAR(info, 4, 10, QColor(218, 218, 218));

    // The user glyph is filled green when set and only outlined when not.
    const QImage set = render(QSize(22, 22), [](QPainter *p) { paintUserGlyph(p, QRect(0, 0, 22, 22), true); });
    QVERIFY_NEAR(set, 11, 7, onWhite(QColor(0, 204, 0), 128));
    const QImage unset = render(QSize(22, 22), [](QPainter *p) { paintUserGlyph(p, QRect(0, 0, 22, 22), false); });
    QVERIFY(isWhite(unset, 11, 7));

    // Report glyph: the bars (12, 11, 2, 8) in green; the badge only when expanded.
    const QImage collapsed = render(QSize(24, 24), [](QPainter *p) { paintReportGlyph(p, QRect(0, 0, 24, 24), false); });
    QVERIFY_NEAR(collapsed, 12, 17, QColor(0, 179, 0));
    QVERIFY_NEAR(collapsed, 2, 13, QColor(242, 242, 242)); // the page
    // Expanded: the badge (10, 10, 12, 12) covers the last bar; its triangle stays white.
    const QImage report = render(QSize(24, 24), [](QPainter *p) { paintReportGlyph(p, QRect(0, 0, 24, 24), true); });
    QVERIFY_NEAR(report, 12, 17, QColor(47, 79, 79));
    QVERIFY_NEAR(report, 16, 15, white);
    QVERIFY_NEAR(report, 2, 13, QColor(218, 218, 218));
}

void TestPaintedGlyphs::transitionLabel()
{
    const QColor arrow(0, 128, 255);
    // Width 100: half 50, the arrow bar (46, 10, 8, 2) after d = 4.
    const QImage withArrow = render(QSize(100, 20), [&](QPainter *p) {
        paintTransitionLabel(p, QRectF(0, 0, 100, 20), arrow, QStringLiteral("New->Final"));
    });
    QVERIFY_NEAR(withArrow, 50, 10, arrow);
    QVERIFY(hasInk(withArrow, QRect(0, 0, 45, 20)));
    QVERIFY(hasInk(withArrow, QRect(64, 0, 36, 20)));
    // A left part in brackets starts 4 pixels further left.
    const QImage bracket = render(QSize(100, 20), [&](QPainter *p) {
        paintTransitionLabel(p, QRectF(0, 0, 100, 20), arrow, QStringLiteral("[x]->y"));
    });
    QVERIFY_NEAR(bracket, 46, 10, arrow);
    // Without the arrow mark: one centred text and no arrow.
    const QImage plain = render(QSize(100, 20), [&](QPainter *p) {
        paintTransitionLabel(p, QRectF(0, 0, 100, 20), arrow, QStringLiteral("Final"));
    });
    QVERIFY(!near(plain.pixelColor(50, 10), arrow, 40));
    // An invalid arrow colour draws nothing, not even the texts.
    const QImage nothing = render(QSize(100, 20), [](QPainter *p) {
        paintTransitionLabel(p, QRectF(0, 0, 100, 20), QColor(), QStringLiteral("New->Final"));
    });
    QVERIFY(!hasInk(nothing, nothing.rect()));
}

void TestPaintedGlyphs::studyCards()
{
    QPixmap wide(200, 100);
    wide.fill(Qt::red);
    QPixmap tall(100, 200);
    tall.fill(Qt::red);
    // A wide picture fills the card's width and half its height; a tall one half its width.
    const QImage wideCard = render(QSize(64, 64), [&](QPainter *p) {
        paintStudyCard(p, QRect(0, 0, 64, 64), 1, QStringLiteral("1"), wide);
    });
    QVERIFY_NEAR(wideCard, 60, 15, QColor(255, 0, 0));
    QVERIFY(isWhite(wideCard, 30, 48));
    const QImage tallCard = render(QSize(64, 64), [&](QPainter *p) {
        paintStudyCard(p, QRect(0, 0, 64, 64), 1, QString(), tall);
    });
    QVERIFY_NEAR(tallCard, 15, 60, QColor(255, 0, 0));
    QVERIFY(isWhite(tallCard, 48, 30));
    // Without a picture: the blue plate with slots, and the red badge for an unavailable study.
    const QImage plain = render(QSize(64, 64), [](QPainter *p) {
        paintStudyCard(p, QRect(0, 0, 64, 64), 2, QString(), QPixmap());
    });
    QVERIFY_NEAR(plain, 6, 30, QColor(115, 201, 239));
    QVERIFY(isWhite(plain, 30, 15)); // a slot
    QVERIFY_NEAR(plain, 46, 52, QColor(250, 0, 0));
    const QImage partly = render(QSize(64, 64), [](QPainter *p) {
        paintStudyCard(p, QRect(0, 0, 64, 64), 3, QString(), QPixmap());
    });
    QVERIFY_NEAR(partly, 46, 48, QColor(255, 153, 0));
}

void TestPaintedGlyphs::fourSquareMark()
{
    // A 16 x 16 box centred in (0, 0, 22, 22) starts at (3, 3); whole-pixel squares, exact colours.
    const QImage image = render(QSize(22, 22), [](QPainter *p) { paintFourSquareMark(p, QRect(0, 0, 22, 22)); });
    QCOMPARE(image.pixelColor(4, 4), QColor(242, 80, 34));
    QCOMPARE(image.pixelColor(12, 4), QColor(127, 186, 0));
    QCOMPARE(image.pixelColor(4, 12), QColor(0, 164, 239));
    QCOMPARE(image.pixelColor(18, 18), QColor(255, 185, 0));
    QCOMPARE(image.pixelColor(11, 11), white);
    QCOMPARE(image.pixelColor(19, 19), white);
}

void TestPaintedGlyphs::primaryButtonFaces()
{
    QPushButton button(QStringLiteral(" "));
    button.resize(100, 30);
    const auto face = [&](bool pressed, bool hovered) {
        return renderWidget(&button, [=](QWidget *w, QPainter *p) { paintPrimaryButton(w, p, false, pressed, hovered); });
    };
    // The face is cleared to transparent first, so a translucent fill keeps its alpha.
    QVERIFY_NEAR(face(false, false), 50, 4, QColor(0, 103, 184));
    QVERIFY_NEAR(face(true, false), 50, 4, QColor(3, 107, 226));
    const QImage hovered = face(true, true);
    QVERIFY_NEAR(hovered, 50, 4, QColor(3, 107, 226));
    QCOMPARE(hovered.pixelColor(50, 4).alpha(), 252);
    button.setEnabled(false);
    const QImage disabled = face(false, true);
    QVERIFY_NEAR(disabled, 50, 4, QColor(3, 107, 226));
    QCOMPARE(disabled.pixelColor(50, 4).alpha(), 96);

    button.setEnabled(true);
    const QImage secondary = renderWidget(&button, [](QWidget *w, QPainter *p) { paintSecondaryButton(w, p, false, true); });
    QVERIFY_NEAR(secondary, 50, 4, QColor(226, 237, 248));
    QVERIFY_NEAR(secondary, 50, 0, QColor(50, 120, 205));
    const QImage none = render(QSize(10, 10), [](QPainter *p) { paintPrimaryButton(nullptr, p, true, true, true); });
    QVERIFY(!hasInk(none, none.rect()));
}

QTEST_MAIN(TestPaintedGlyphs)
#include "tst_paintedglyphs.moc"
