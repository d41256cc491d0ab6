#include "bills/DemoCompany.h"

DemoResult GenerateDemoCompany(const Database&, const DemoOptions&)
{
    throw DbError(QStringLiteral("演示数据生成尚未完成"));
}
