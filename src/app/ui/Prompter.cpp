/*
 * Gives out one message prompter: the one set by install, or else a static prompter that shows
 * QMessageBox dialogs. install(nullptr) returns to the message boxes.
 */
#include "app/ui/Prompter.h"

namespace {
Prompter* g_installed = nullptr;

QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Critical:
        return QMessageBox::Critical;
    case Prompter::Icon::Question:
        return QMessageBox::Question;
    case Prompter::Icon::Information:
        break;
    }
    // Information and any value outside the switch map to the information icon.
    return QMessageBox::Information;
}
} // namespace

Prompter& Prompter::instance()
{
    static MessageBoxPrompter boxes;
    return g_installed ? *g_installed : boxes;
}

void Prompter::install(Prompter* prompter)
{
    g_installed = prompter;
}

void MessageBoxPrompter::show(QWidget* parent, const QString& title, const QString& text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
    // A message may carry something to copy (an address, a path).
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

Prompter::Button MessageBoxPrompter::ask(
    QWidget* parent, const QString& title, const QString& text, Buttons buttons, Icon icon, Button defaultButton)
{
    QMessageBox box(boxIcon(icon), title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // The button exec returns is cast straight to Button, so the Button values must match
    // QMessageBox's standard buttons.
    return static_cast<Button>(box.exec());
}
