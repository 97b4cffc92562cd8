#pragma once

#include "model/study.h"
#include "records/record.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QTimer>

#include <functional>

class DataWidget;
class ZTvasWidget;

// The form page view: one page image (a record's, or any named by its image
// id) in a scroll area, zoomable, scrolled to a requested rectangle, saved to
// a file on request; clicks on the image measure the mark on a scanned
// visual analogue scale for the scale field that has the focus.
class CrfView : public QScrollArea
{
    Q_OBJECT

public:
    // Asks for the file a snapshot goes to (title, proposed path); empty: none.
    using FileAsker = std::function<QString(const QString &title, const QString &proposed)>;

    explicit CrfView(QWidget *parent = nullptr);
    ~CrfView() override;

    void setStudy(Study *study);
    void showImage(const QString &imageName, QList<QRect> *blindedRects);
    void showRecord(Record *record, QList<QRect> *blindedRects);
    void setRevealBlinded(bool reveal) { m_revealBlinded = reveal; }
    void retainPosition(int x, int y);
    void applyDisplayPalette();
    // The colour as base and window of a scroll area and its viewport.
    static void applyAreaPalette(QAbstractScrollArea *area, const QColor &colour);
    void restorePageZoom();
    DataWidget *canvas() const { return m_canvas; }
    double zoom() const { return m_zoom; }
    QString imageName() const { return m_imageName; }
    void setFileAsker(FileAsker asker) { m_fileAsker = std::move(asker); }

    // The value three clicks along a scale give (start, mark, end), or false
    // when they do not measure anything.
    static bool measuredValue(int start, int mark, int end, int minimum, int maximum, bool reversed, bool vertical,
                              double *value);
    // The point ensure-visible scrolls to for a page rectangle at zoom 1.
    static QPoint scrollTarget(const QRect &rect, const QSize &viewport, int canvasHeight);

Q_SIGNALS:
    void CRFisAvailable(bool crf_available);
    void FullScreen();
    void HD300Available(bool hd300_available);

public Q_SLOTS:
    void slotShowCRF();
    void slotResetClick();
    void slotBackgroundChanged();
    void slotScrollVertical(int value);
    void slotScrollHorizontal(int value);
    void slotEnsureRectVisible(QRect rect);
    void slotZoom(double factor);
    void slotSnapshot();

protected:
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    void mousePressEvent(QMouseEvent *event) override;

private:
    double pageScale() const;
    void measureClick(const QPoint &viewportPos, const QPoint &globalPos);

    QPointer<Study> m_study;
    QPointer<Record> m_record;
    DataWidget *m_canvas = nullptr;
    QPointer<ZTvasWidget> m_measuredEditor;
    bool m_revealBlinded = true;
    double m_zoom = 1.0;
    int m_clicks[3] = {0, 0, 0};
    QPoint m_marks[3];
    QTimer m_resetTimer;
    int m_retainedX = 0;
    int m_retainedY = 0;
    QString m_imageName;
    FileAsker m_fileAsker;

    // Shared by every form page view of the program.
    static QRect lastRequestedRect;
};
