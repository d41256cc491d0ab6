/*
 * Caps a window's input boxes by the database column each one is saved to. LimitBoxes walks every
 * line edit and editable combo box and resolves its table and column, from the explicit pairs or
 * from its object name. It then asks ColumnSizes what kind the column is. Text columns set the
 * box's maximum length. Numeric columns get a regular-expression validator built from
 * NumberBoxPattern, and limitNumberBox keeps the sign rule the box already had.
 */
#include "app/ui/BoxLimits.h"

#include "app/ColumnSizes.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpressionValidator>

QString NumberBoxPattern(bool withSign)
{
    // Every part may be empty, so "", "-" and "12." all match while the user is still typing.
    // "123456789012" (12 digits) and "1.23456" do not.
    return (withSign ? QStringLiteral("-?") : QString()) + QStringLiteral("[0-9]{0,11}(\\.[0-9]{0,4})?");
}

namespace {

// The first prefix that matches is stripped and the rest lower-cased: "EditGoodsName" gives
// "goodsname". A name equal to a bare prefix, or with neither prefix, gives an empty string, which
// means the box names no column.
QString columnOfName(const QString& objectName)
{
    for (const QLatin1StringView prefix : { QLatin1StringView("Edit"), QLatin1StringView("Combo") })
        if (objectName.startsWith(prefix) && objectName.size() > prefix.size())
            return objectName.mid(prefix.size()).toLower();
    return {};
}

void limitNumberBox(QLineEdit* box)
{
    // A box whose own rule has no sign (prices, stock limits) keeps it so.
    bool withSign = true;
    // The box's existing rule is probed with "-1". If it calls that Invalid, the rule refuses a
    // sign, so the replacement refuses one too. A box with no validator, or with a validator of
    // another class, gets the signed pattern.
    if (const auto* own = qobject_cast<const QRegularExpressionValidator*>(box->validator())) {
        QString probe = QStringLiteral("-1");
        int pos = 0;
        withSign = own->validate(probe, pos) != QValidator::Invalid;
    }
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(NumberBoxPattern(withSign)), box));
}

} // namespace

void LimitBoxes(
    QWidget* window, const QString& table, std::initializer_list<std::pair<const char*, const char*>> columns)
{
    // Explicit pairs are keyed by object name and, when they match, take precedence over the
    // name-derived column.
    QHash<QString, QString> named;
    for (const auto& [box, column] : columns)
        named.insert(QString::fromLatin1(box), QString::fromLatin1(column));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QLineEdit* box = qobject_cast<QLineEdit*>(w);
        auto* combo = qobject_cast<QComboBox*>(w);
        if (combo)
            box = combo->isEditable() ? combo->lineEdit() : nullptr;
        else if (box && qobject_cast<QComboBox*>(box->parentWidget()))
            continue; // the combo's own line edit, reached through the combo
        if (!box || w->objectName().isEmpty())
            continue;
        QString t = table;
        QString column = named.value(w->objectName(), columnOfName(w->objectName()));
        // A column such as "tGoods.price" switches the table to tGoods and the column to price.
        // The dot must come after at least one character, so ".price" is not split.
        if (const qsizetype dot = column.indexOf(u'.'); dot > 0) {
            t = column.left(dot);
            column = column.mid(dot + 1);
        }
        if (column.isEmpty())
            continue;
        const ColumnSizes::Column c = ColumnSizes::Of(t, column);
        switch (c.kind) {
        case ColumnSizes::Kind::Text:
            if (c.maxChars > 0)
                box->setMaxLength(c.maxChars);
            break;
        case ColumnSizes::Kind::Money:
        case ColumnSizes::Kind::Number:
            // Combo boxes get a length limit for text columns, but no number validator.
            if (!combo)
                limitNumberBox(box);
            break;
        default:
            break;
        }
    }
}
