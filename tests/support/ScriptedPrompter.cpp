/*
 * Records each message and answers questions from the answer() queue, oldest first.
 */
#include "ScriptedPrompter.h"

void ScriptedPrompter::show(QWidget*, const QString& title, const QString& text, Icon icon)
{
    messages.append({ title, text, icon, false });
}

Prompter::Button ScriptedPrompter::ask(
    QWidget*, const QString& title, const QString& text, Buttons buttons, Icon icon, Button)
{
    messages.append({ title, text, icon, true });
    if (m_answers.isEmpty()) {
        unexpected << text;
        // With nothing queued, the text goes to unexpected and the question is declined: No when
        // offered, else Cancel.
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
    }
    return m_answers.dequeue();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Message& m : messages)
        out << m.text;
    return out;
}
