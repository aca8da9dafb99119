#include "shell/DocTemplate.h"

#include "document/DocumentBase.h"
#include "document/Quorindoc.h"

#include <QHash>
#include <QLabel>

namespace {

QHash<int, CMultiDocTemplate::ViewMaker>& Makers()
{
    static QHash<int, CMultiDocTemplate::ViewMaker> makers;
    return makers;
}

// Shown for a view kind this build does not have yet: names the document
// and the view word.
class PlaceholderView : public QLabel, public CView {
public:
    explicit PlaceholderView(const QString& word) : CView(this), m_Word(word)
    {
        setAlignment(Qt::AlignCenter);
    }
    void OnTitleChanged(const QString& title) override
    {
        CView::OnTitleChanged(title);
        setText(QStringLiteral("%1\n\n%2 view").arg(title, m_Word));
    }

private:
    QString m_Word;
};

} // namespace

QWidget* CMultiDocTemplate::CreateView(CQuorinDoc* doc, const QString& word) const
{
    if (auto maker = Makers().value(int(m_Kind)))
        return maker(doc, word);
    auto* view = new PlaceholderView(word);
    view->AttachDocument(doc);
    return view;
}

void CMultiDocTemplate::RegisterViewMaker(Kind kind, ViewMaker maker)
{
    Makers().insert(int(kind), std::move(maker));
}
