#pragma once

#include "app/Sql.h"

#include <QString>

// The program-wide options: the single row of tSoftInfo.
struct SoftOptions {
    QString softName;
    QString version;
    QString dbVersion;
    int dotPrice = 2;
    int dotNumber = 2;
    int dotMoney = 2;
    bool goodsCodeCheck = false;
    QString goodsCode;
    bool custCodeCheck = false;
    QString custCode;
    QString defaultMeterialDepot;
    QString defaultDepot;
    QString defaultDepart;
    QString defaultSupply;
    QString defaultCust;
    bool fuchuku = false;
    bool memoryPrice = false;
    bool bigUnit = false;

    bool operator==(const SoftOptions&) const = default;
};

// Reads and writes the options row. Readers always get the stored values.
class TDMSoftinfo {
public:
    explicit TDMSoftinfo(const Database& db)
        : m_db(db)
    {
    }
    SoftOptions load() const;
    // Writes every option but the two version texts in one transaction; throws DbError on failure
    // (nothing is changed then).
    void save(const SoftOptions& options) const;

private:
    Database m_db;
};
