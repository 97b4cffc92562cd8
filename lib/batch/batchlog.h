#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class FieldData;
class QBuffer;
class QIODevice;
class Record;

// The log of a batch run: what the edit checks said and did, record by record,
// field by field and edit check by edit check. Each entry is one UTF-8 line,
// its kind followed by "|"-joined parts, written straight to the log's output;
// a line break or backslash inside a part is written as "\n", "\r" or "\\".
// A record is named by its keys and attributes: "R|subject|visit|plate|status|level|image id".
//
// The record, field and edit-check lines that enclose entries are written only
// when an entry follows inside them, unless the log is asked to write every
// record, field and edit check that ran (writeAll): a run of thousands of edit
// checks that find nothing leaves nothing behind.
class BatchLog : public QObject
{
    Q_OBJECT

public:
    explicit BatchLog(QObject *parent = nullptr);
    ~BatchLog() override;

    // Where the lines go; not owned. Without one they are kept in memory and
    // read back through lines(). Lines are handed to the output in blocks;
    // flush hands over the last ones (so do a change of output and the end of the log).
    void setOutput(QIODevice *device);
    void flush();
    void setWriteAll(bool on) { m_writeAll = on; }
    bool writesAll() const { return m_writeAll; }

    // The record must live until endRecord.
    void beginRecord(const Record *record);
    void endRecord(const QString &message);
    bool beginField(const FieldData *field);
    void endElement();
    void addMessage(const QString &type, const QString &text);
    // The same for a message already in UTF-8, as the edit checks give it.
    void addMessage(const char *type, const QByteArray &utf8);
    void addSourceMessage(const QString &mark1, const QString &mark2, const QString &text);
    // The call text must live until endEditCheck. Both run for every call of a
    // batch, so they are inline.
    void beginEditCheck(int eventKind, const QString &callText)
    {
        closeElement(m_editCheck, "/C");
        m_eventKind = eventKind;
        m_callText = &callText;
        m_editCheck = Element{true, false};
        if (m_writeAll)
            writeEnclosing();
    }
    void endEditCheck()
    {
        closeElement(m_editCheck, "/C");
        m_callText = nullptr;
    }
    void logQueryAdd(int problem, int usage, int refax, int status, bool done, const QString &alias,
                     const QString &detail, const QString &note, bool flag);
    void logQueryEdit(int problem, int usage, int refax, int status, bool done, const QString &alias,
                      const QString &detail, const QString &note, const QString &reply, bool flag);
    void logReason(int kind, const QString &alias, const QString &text, bool flag);
    void logDataChange(int kind, const QString &alias, const QString &oldValue, const QString &newValue);

    // Missing-page queries, which name the page by its keys rather than a field.
    void logMissingPageQuery(int problem, int usage, int refax, int status, bool done, quint64 subject, int visit,
                             int plate, const QString &detail, const QString &note);
    void logMissingPageQueryDelete(bool done, quint64 subject, int visit, int plate);

    // The lines written to the log's own memory, texts as they were given.
    QStringList lines() const;
    // The messages ("M" entries) alone, as "type|text".
    QStringList messages() const;

private:
    // An element that encloses entries, written when its first entry comes.
    struct Element
    {
        bool open = false;
        bool written = false;
    };

    // One part of a line: a number or a text.
    struct Part
    {
        Part(int value) : number(value) {}
        Part(uint value) : number(qint64(value)), isSigned(false) {}
        Part(quint64 value) : number(qint64(value)), isSigned(false) {}
        Part(const QString &value) : text(&value) {}
        qint64 number = 0;
        bool isSigned = true;
        const QString *text = nullptr;
    };
    static constexpr qsizetype kFlushSize = 64 * 1024;

    void writeEntry(const char *kind, std::initializer_list<Part> parts);
    void writeEnclosing();
    void writeLine(const char *kind, std::initializer_list<Part> parts);
    char *room(qsizetype size);
    void closeElement(Element &element, const char *kind)
    {
        if (element.open && element.written)
            writeLine(kind, {});
        element = Element();
    }

    QIODevice *m_output = nullptr;
    QBuffer *m_memory = nullptr;
    QByteArray m_text;
    std::vector<char> m_buffer;
    qsizetype m_used = 0;
    bool m_writeAll = false;

    Element m_record;
    Element m_field;
    Element m_editCheck;
    const Record *m_recordSource = nullptr;
    int m_fieldNumber = -1;
    bool m_fieldKnown = false;
    int m_eventKind = 0;
    const QString *m_callText = nullptr;
};
