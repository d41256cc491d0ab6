#pragma once

#include "app/Sql.h"

#include <QString>

// The company's own name and address, printed on bills: the single row of tCompany.
struct CompanyInfo {
    QString company;
    QString contact;
    QString address;
    QString zip;
    QString fax;
    QString tel;
    QString email;
};

// Reads and writes the company row. The row comes with the database; it is never inserted here.
class TDMCompany {
public:
    explicit TDMCompany(const Database& db)
        : m_db(db)
    {
    }
    // Throws DbError when the row is missing.
    CompanyInfo load() const;
    // Updates the row; throws DbError on failure (the row is unchanged then).
    void save(const CompanyInfo& info) const;

private:
    Database m_db;
};
