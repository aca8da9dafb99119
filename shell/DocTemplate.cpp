#include "shell/DocTemplate.h"

#include "charts/overview/VtrDudud.h"
#include "charts/view/Quorinch.h"
#include "entry/view/SgrpView.h"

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
    if (auto maker = Makers().value(int(m_Kind)))
        return maker(doc);
    if (m_Kind == Kind::Chart)
        return new CQuorinChart(doc);
    if (m_Kind == Kind::Overview)
        return new CVtrDudud(doc);
    return new CSgrpView(doc);
}

void CMultiDocTemplate::RegisterViewMaker(Kind kind, ViewMaker maker)
{
    Makers().insert(int(kind), std::move(maker));
}
