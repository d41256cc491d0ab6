#pragma once

#include "bills/BillHeader.h"
#include "bills/BillLine.h"
#include "bills/MaterialLine.h"

#include <QList>

// A bill as the editor holds it: header, goods lines and, for production, material lines.
struct Bill {
    BillHeader header;
    QList<BillLine> lines;
    QList<MaterialLine> materials;

    // Sets the number on the header and on every line.
    void setBillcode(const QString& code)
    {
        header.billcode = code;
        for (BillLine& l : lines)
            l.billcode = code;
        for (MaterialLine& m : materials)
            m.billcode = code;
    }
};
