/*
 * Keeps one program-wide table of view makers by kind, filled by registration and read whenever a
 * template creates a view.
 */
#include "shell/DocTemplate.h"

#include <QHash>

namespace {

QHash<int, CMultiDocTemplate::ViewMaker>& Makers()
{
    static QHash<int, CMultiDocTemplate::ViewMaker> makers;
    return makers;
}

} // namespace

QWidget* CMultiDocTemplate::CreateView(CQuorinDoc* doc) const
{
    const ViewMaker maker = Makers().value(int(m_Kind));
    return maker ? maker(doc) : nullptr;
}

CMultiDocTemplate::ViewMaker CMultiDocTemplate::RegisterViewMaker(Kind kind, ViewMaker maker)
{
    // Taken before the insert overwrites it; empty when the kind had no maker.
    ViewMaker replaced = Makers().value(int(kind));
    Makers().insert(int(kind), std::move(maker));
    return replaced;
}
