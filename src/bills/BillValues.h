#pragma once

#include "bills/Bill.h"
#include "bills/TdmBill.h"

#include <QString>
#include <QVariant>

// The values of a bill about to be saved, whoever hands it over (editor, order import, any other
// caller): every amount, price and quantity of the header's payment box, the goods lines and the
// material lines finite and within what the databases read back exactly, the line amounts and the
// bill's total too, and every text within its column. The message names the field, for lines
// with the line's place ("第2行数量超出允许的范围（不能超过99999999999.9999）").
//
// The refusal, empty when the bill may be saved.
QString BillValuesProblem(const Bill& bill, const TdmBill::PaymentBox& payment);
// Throws DbError with that refusal.
void CheckBillValues(const Bill& bill, const TdmBill::PaymentBox& payment);

// The refusal of a value typed into a cell of a goods line (field "number", "bignumber",
// "smallnumber", "discount", "price" or "detailnote"; the grid keeps a typed number as a double,
// anything else as text), empty when the line may take it: a number beyond the range, or one that
// would carry the line's amount beyond it, or a remark longer than its column. Texts that are no
// plain number pass: the editor takes them as 0.
QString LineEditProblem(const BillLine& line, const QString& field, const QVariant& value);
