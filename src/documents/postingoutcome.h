#pragma once
#include <QString>

// What every posting, and every change of a document's number, hands back:
// ok with the number the document now carries, or the message to show. A
// posting that failed has written nothing.
namespace Documents {

struct PostingOutcome {
    bool ok = false;
    QString error;
    QString number;

    static PostingOutcome done(const QString &number) { return {true, QString(), number}; }
    static PostingOutcome refused(const QString &message, const QString &number = QString())
    {
        return {false, message, number};
    }
    // Done when `message` is "" (what inOneTransaction answers on success),
    // else refused with it.
    static PostingOutcome fromMessage(const QString &message)
    {
        return message.isEmpty() ? done(QString()) : refused(message);
    }
    explicit operator bool() const { return ok; }
};

}
