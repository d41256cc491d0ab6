#pragma once

#include "app/DbError.h"

#include <QMessageBox>
#include <QString>

#include <utility>

class QWidget;

// Every message of the program goes through the prompter: the application shows message boxes,
// tests install a scripted prompter that records each message and answers from a queue.
class Prompter {
public:
    enum class Icon { Information, Warning, Critical, Question };
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    virtual ~Prompter() = default;

    // Shows a message with an OK button.
    virtual void show(QWidget* parent, const QString& title, const QString& text, Icon icon) = 0;
    // Asks with the given buttons and returns the one chosen.
    virtual Button ask(QWidget* parent, const QString& title, const QString& text, Buttons buttons, Icon icon,
        Button defaultButton = QMessageBox::NoButton)
        = 0;

    // The conventions: "提示" with the information icon for checks, "错误" for failures.
    void inform(QWidget* parent, const QString& text, const QString& title = QStringLiteral("提示"))
    {
        show(parent, title, text, Icon::Information);
    }
    void warn(QWidget* parent, const QString& text, const QString& title = QStringLiteral("提示"))
    {
        show(parent, title, text, Icon::Warning);
    }
    void error(QWidget* parent, const QString& text, const QString& title = QStringLiteral("错误"))
    {
        show(parent, title, text, Icon::Critical);
    }
    bool askYesNo(
        QWidget* parent, const QString& text, const QString& title = QStringLiteral("提示"), Icon icon = Icon::Question)
    {
        return ask(parent, title, text, QMessageBox::Yes | QMessageBox::No, icon, QMessageBox::Yes) == QMessageBox::Yes;
    }
    bool askOkCancel(
        QWidget* parent, const QString& text, const QString& title = QStringLiteral("提示"), Icon icon = Icon::Question)
    {
        return ask(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, icon, QMessageBox::Ok)
            == QMessageBox::Ok;
    }
    // The system's failed-save message.
    void saveFailed(QWidget* parent) { error(parent, QStringLiteral("保存过程出现问题，请检出数据并联系管理员！")); }

    // The prompter in use; the application's message boxes unless a test installed another.
    static Prompter& instance();
    // Installs a prompter (not owned); nullptr restores the message boxes.
    static void install(Prompter* prompter);
};

// The application's prompter: QMessageBox.
class MessageBoxPrompter : public Prompter {
public:
    void show(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    Button ask(QWidget* parent, const QString& title, const QString& text, Buttons buttons, Icon icon,
        Button defaultButton) override;
};

// Runs work and shows what the core refused: a rule's refusal (DbRefusal) as a hint titled "提示",
// any other DbError as an error. False when something was shown.
template <typename Work> bool Guarded(QWidget* parent, Work&& work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const DbRefusal& e) {
        Prompter::instance().inform(parent, e.message());
    } catch (const DbError& e) {
        Prompter::instance().error(parent, e.message());
    }
    return false;
}
