#pragma once

class QWidget;

// Asks "您确定要删除这条记录吗？" with Yes and No; true on Yes. Callers delete through their data module.
bool ConfirmDelete(QWidget* parent);
