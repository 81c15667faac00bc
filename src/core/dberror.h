#pragma once
#include <QString>
#include <stdexcept>

// A failed statement. Services catch it at their boundary and hand the
// message to the window; it never reaches Qt's event loop.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
