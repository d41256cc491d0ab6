#pragma once

#include "app/ui/Prompter.h"

#include <QList>
#include <QQueue>

// Records every message and answers questions from a queue. A question with no answer queued
// is a test failure (it records the failure and answers Cancel/No).
class ScriptedPrompter : public Prompter {
public:
    struct Message {
        QString title;
        QString text;
        Icon icon;
        bool question;
    };

    ScriptedPrompter() { Prompter::install(this); }
    ~ScriptedPrompter() override { Prompter::install(nullptr); }

    void show(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    Button ask(QWidget* parent, const QString& title, const QString& text, Buttons buttons, Icon icon,
        Button defaultButton) override;

    void answer(Button b) { m_answers.enqueue(b); }
    QList<Message> messages;
    QStringList unexpected; // questions asked with no answer queued
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    QString lastTitle() const { return messages.isEmpty() ? QString() : messages.last().title; }
    QStringList texts() const;
    void clear()
    {
        messages.clear();
        unexpected.clear();
        m_answers.clear();
    }

private:
    QQueue<Button> m_answers;
};
