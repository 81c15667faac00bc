#pragma once
#include <QString>
#include <stdexcept>

// A fault: a statement that failed, a file that is broken or gone. Services
// catch it at their boundary and hand the message to the window; it never
// reaches Qt's event loop.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A business rule saying no in the middle of a save or a posting (the stored
// value short, the goods gone, a series used up): nothing is wrong with the
// file, the message is the operator's to read. Thrown so that the frame
// (`runPosting`, `saveInOneTransaction`, `inOneTransaction`) rolls back what the save
// wrote and answers the refused outcome with this message. It is a DbError
// so that every boundary that shows a fault shows a refusal the same way;
// a handler that must tell them apart catches Refusal first.
class Refusal : public DbError {
public:
    explicit Refusal(const QString &message) : DbError(message) {}
};
