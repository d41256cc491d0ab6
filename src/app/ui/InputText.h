#pragma once

#include <QString>

class QWidget;

// A modal input box: the caption, a word-wrapped prompt and an edit box (at most 255 characters)
// holding `value` all selected. Returns true and the edited text in `value` on "确认 ";
// false, with `value` untouched, on "放弃 " or Escape.
bool InputText(QWidget* parent, const QString& caption, const QString& prompt, QString& value);
