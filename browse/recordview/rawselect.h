#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class Study;
class ZTeditMenu;

namespace Ui {
class RawSelect;
}

// The "EDC Data Entry" dialog: subjects, visits and plates (each may be left
// open), a number of cases, the save level and the edit-check switch, expanded
// on OK into the record keys of the pages to enter without page images. The
// incoming-image review keeps one, reads keys after an accepted run and empties
// them.
class RawSelect : public QDialog
{
    Q_OBJECT

public:
    explicit RawSelect(QWidget *parent = nullptr);
    ~RawSelect() override;

    void setStudy(Study *study);
    QString subjectText() const;
    QString visitText() const;
    QString plateText() const;
    QString selectionText() const;
    void setSelectionText(const QString &text);
    int saveLevel() const;
    bool editChecksEnabled() const;

    // Filled by OK: "0|0|EDC data||plate|visit|subject|" per record.
    QStringList keys;

    // More keys than this are never built.
    static constexpr int KeyLimit = 10000;

public slots:
    void slotOkBtn();
    void slotCancelBtn();
    void slotCustomContextMenuRequested(const QPoint &position);
    void slotPlateChanged();
    void slotPlateLookup();
    void slotPlateValueSelected(const QString &id_label);
    void slotVisitChanged();
    void slotVisitLookup();
    void slotVisitValueSelected(const QString &value);
    void slotPatientChanged();
    void slotEnableOk();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool buildKeys();
    bool fail(QLineEdit *field, const QString &message);
    bool parseSubjects(QList<quint64> *subjects);
    bool parseVisits(QList<int> *visits);
    bool parsePlates(QList<int> *plates);
    // The numbers of a range list up to maximum that take accepts, each once, in
    // order; false when the text does not parse.
    static bool expandNumbers(const QString &text, quint32 maximum, const std::function<bool(int)> &take,
                              QList<int> *numbers);
    QList<int> visitPlates(int visit) const;
    bool plateBelongsToVisit(int plate, int visit) const;
    bool hasSubjectIdField(int plate) const;
    bool permitsVisitAndPlate(int visit, int plate) const;
    bool permitsPlate(int plate) const;
    void addKey(int plate, const QString &visit, const QString &subject);
    void runLookup(const QString &title, const QStringList &entries, QLineEdit *below, bool plates);
    static QString simplifiedText(const QLineEdit *field);

    std::unique_ptr<Ui::RawSelect> ui;
    QPointer<Study> study;
    ZTeditMenu *editMenu = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
};
