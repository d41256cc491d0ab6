#pragma once

#include <QString>
#include <stdexcept>

// An error of the database or of a business rule, carrying a message fit to show.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A business rule refused the operation (a record still in use, a tree edit not allowed): the
// window shows it as a hint ("提示"), not as a failure.
class DbRefusal : public DbError {
public:
    using DbError::DbError;
};
