#pragma once
// Tab stops of a list box whose lines are tab-separated columns, given in
// dialog units (a quarter of the dialog font's average character width), so
// that the columns line up under the dialog's header text. A column whose
// widest text in the list's font reaches the next stop pushes that stop and
// the ones after it right, so that no two columns run together.
#include <QList>

class QListWidget;

namespace setup {

void SetTabStops(QListWidget* list, const QList<int>& dialogUnits);

} // namespace setup
