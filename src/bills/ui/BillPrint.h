#pragma once

#include "bills/ReportLayout.h"

#include <QString>

class QWidget;
class TFrmAddBill;

namespace BillPrint {
// The folder of the layout files: Reports/ in the program folder.
QString ReportsFolder();
// The bill layout: the file in Reports/ when it exists and reads, else the built-in layout. A file
// that cannot be read is reported through the prompter (parent) and the built-in layout used.
ReportLayout LoadLayout(QWidget* parent, const QString& relativeFile, const ReportLayout& builtIn);
// The editor's "打印单据": an unaudited bill is audited first if the user agrees, then the
// preview of the bill opens. Printing starts once: when the audit's own question already printed
// the bill, it is not shown again.
void PrintBill(TFrmAddBill* editor);
// The bill of materials of a product ("打印(&P)" of the BOM window): its own layout in Reports/,
// else the built-in one.
void PrintBom(QWidget* parent, const QString& productcode);
} // namespace BillPrint
