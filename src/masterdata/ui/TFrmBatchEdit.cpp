/*
 * Collects one category for the rows a list has marked, and hands the category to the list to
 * write. The category box's trailing action opens the category picker. The picker's answer puts
 * the name into Edit_Category and the code into the hidden lblTypeCode. OkExecute then passes that
 * code and the trimmed name to the Apply callback that the list supplied. A DbError from the
 * callback is shown and leaves the dialog open. Otherwise a success notice is shown and the dialog
 * accepts, which is the list's signal to reload.
 */
#include "masterdata/ui/TFrmBatchEdit.h"

#include "app/DbError.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFrmBatchEdit::TFrmBatchEdit(const QString& kind, int markedCount, Apply apply, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("FrmBatchEdit"));
    setWindowTitle(CaptionOf(kind));
    // Removes the title bar's "?" help button and keeps the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("当前选择的记录条数为:"), this), 0, 0);
    lblCount = new QLabel(QString::number(markedCount), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    grid->addWidget(lblCount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("请选择一个分类"), this), 1, 0);
    Edit_Category = new QLineEdit(this);
    Edit_Category->setObjectName(QStringLiteral("Edit_Category"));
    Edit_Category->setMinimumWidth(200);
    QAction* pick = Edit_Category->addAction(
        style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("ActPickCategory"));
    pick->setToolTip(QStringLiteral("选择分类"));
    connect(pick, &QAction::triggered, this, &TFrmBatchEdit::PickCategory);
    grid->addWidget(Edit_Category, 1, 1);
    lblTypeCode = new QLabel(this);
    lblTypeCode->setObjectName(QStringLiteral("lblTypeCode"));
    lblTypeCode->hide();
    top->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnQuit = new QPushButton(QStringLiteral("退出(&Q)"), this);
    BtnQuit->setObjectName(QStringLiteral("BtnQuit"));
    // With neither button auto-default, Enter in the category box presses neither one, so OK runs
    // only on a click or its mnemonic.
    BtnOK->setAutoDefault(false);
    BtnQuit->setAutoDefault(false);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnQuit);
    top->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmBatchEdit::OkExecute);
    connect(BtnQuit, &QPushButton::clicked, this, &QDialog::reject);
    ArrangeTabOrder(this);
}

QString TFrmBatchEdit::CaptionOf(const QString& kind)
{
    // Only "cust" gets the partner caption; any other kind, "goods" included, gets the goods
    // caption.
    return kind == QLatin1String("cust") ? QStringLiteral("往来单位资料批量修改分类")
                                         : QStringLiteral("货品资料批量修改分类");
}

void TFrmBatchEdit::PickCategory()
{
    if (!Pickers::CategoryPicker)
        return;
    // The picker answers later through a callback. The guard makes that callback do nothing if
    // this dialog has been destroyed in the meantime.
    QPointer<TFrmBatchEdit> self(this);
    Pickers::CategoryPicker(
        this, QStringLiteral("FrmBatchEdit"), m_kind, [self](const QString& code, const QString& name) {
            if (!self)
                return;
            self->Edit_Category->setText(name);
            self->lblTypeCode->setText(code);
        });
}

void TFrmBatchEdit::OkExecute()
{
    // Only the name is checked. A name typed by hand goes out with whatever code the last pick
    // left, which is empty if nothing was picked.
    if (Edit_Category->text().trimmed().isEmpty()) {
        Prompter::instance().inform(this, QStringLiteral("类别不能为空！"));
        Edit_Category->setFocus();
        return;
    }
    try {
        // With no Apply callback nothing is written, but the dialog still reports success and
        // accepts.
        if (m_apply)
            m_apply(lblTypeCode->text(), Edit_Category->text().trimmed());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    // Reached only when the callback returned without a DbError, so an Accepted result means the
    // write went through.
    Prompter::instance().inform(this, QStringLiteral("批量修改成功"), QStringLiteral("成功"));
    accept();
}
