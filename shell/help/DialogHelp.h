#pragma once
// Which help page F1 opens in a dialog: the page the dialog names, else the
// topic of the page in front (a sheet's tab), else of the dialog's caption,
// else the contents.
#include <QString>

class QWidget;

namespace help {

QString DialogHelpPage(const QWidget* dialog);

} // namespace help
