#pragma once

#include "studystore.h"
#include "writerights.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>

// What the export commands know of one study for one user: the records the user may read
// (by the access file's permission groups), the sites and test sites of subjects, and of
// the setup the plates with their fields, the position of each field in the record, its
// type and codes, and the visits of the visit map.
class ExportScope
{
public:
    struct Field
    {
        int id = 0;
        int plate = 0;
        int position = 0; // in the record's data line, counted from 0
        QString name;
        QString alias;
        QString description;
        QString type; // "Number", "String", "Date", "VAS", "Choice", "Check", "Time"
        QString format;
        QList<QPair<int, QString>> codes;
        bool visitDate = false;
        bool blinded = false;
        QString module;
        int instance = 1;
    };
    struct Plate
    {
        int number = 0;
        QString description;
        QList<Field> fields;
        int visitDatePosition = -1;
    };
    struct Visit
    {
        int number = 0;
        QString type;
        QString label;
        int datePlate = 0;
        int due = 0;
        int overdue = 0;
        QList<int> required;
        QList<int> optional;
    };

    // False with errorString() when the study's setup does not read.
    bool load(const StudyStore &store, int study, const QString &user);
    QString errorString() const { return m_error; }

    bool mayRead(quint64 subject, int visit, int plate, int level) const;
    bool mayReadBlinded(quint64 subject, int visit, int plate) const;
    int siteOf(quint64 subject) const;
    bool isTestSubject(quint64 subject) const;

    const QMap<int, Plate> &plates() const { return m_plates; }
    const Field *fieldById(int id) const;
    const QList<Visit> &visits() const { return m_visits; }
    const Visit *visit(int number) const;
    QString studyName() const { return m_studyName; }
    int studyNumber() const { return m_study; }

private:
    void readSetup(const QByteArray &setup);
    void readVisitMap(const QByteArray &visitMap);

    int m_study = 0;
    QString m_studyName;
    std::unique_ptr<WriteRights> m_rights;
    QMap<int, Plate> m_plates;
    QList<Visit> m_visits;
    QString m_error;
};
