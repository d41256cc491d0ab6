#pragma once

class QWidget;

// Gives the child controls of `container` their tab order by screen position: smaller top edge
// first, then smaller left edge; equal positions keep their creation order. With `recursive`
// the controls inside child containers (group boxes, pages, panels) are ordered the same way;
// without it each child keeps the order of its own controls. Call it once the window is built;
// a window not shown yet is arranged when it is first shown, when its layouts have placed everything.
// Text boxes that are read-only are passed over by Tab, then and whenever their state changes.
void ArrangeTabOrder(QWidget* container, bool recursive = true);

// Makes a box read-only or editable again. A read-only box is passed over by Tab (a click still
// focuses it, so its text can be copied); a combo box or a button cannot be read-only and is
// disabled instead.
void SetReadOnlyBox(QWidget* box, bool readOnly);
