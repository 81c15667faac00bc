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
    explicit operator bool() const { return ok; }
};

}
