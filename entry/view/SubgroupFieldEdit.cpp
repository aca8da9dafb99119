#include "entry/view/SubgroupFieldEdit.h"

#include "platform/ui/DialogTemplate.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

CSubgroupFieldEdit::CSubgroupFieldEdit(int fieldIndex, const Style& style, const QFont& font, QWidget* parent)
    : QPlainTextEdit(parent), m_TextLimit(style.textLimit)
{
    setObjectName(platform::ControlName(kFirstId + fieldIndex));
    setFont(font);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(style.verticalScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A client edge is the sunken two-pixel edge; without it the edit keeps
    // a one-pixel border.
    if (style.clientEdge) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        setLineWidth(1);
    }
    document()->setDocumentMargin(1);
    setGeometry(0, 0, style.width, style.height);
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { HoldToLimit(position, added); });
}

int CSubgroupFieldEdit::FieldIndex() const
{
    return objectName().mid(2).toInt() - kFirstId;
}

void CSubgroupFieldEdit::SetWindowText(const QString& text)
{
    m_Setting = true;
    setPlainText(text);
    m_Setting = false;
}

// Return goes on to the form, as in an edit that does not want it.
void CSubgroupFieldEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CSubgroupFieldEdit::insertFromMimeData(const QMimeData* source)
{
    QString text = source->text();
    text.remove('\r').replace('\n', ' ');
    insertPlainText(text);
}

// Typed or pasted characters beyond the limit are taken out again, the
// last ones first.
void CSubgroupFieldEdit::HoldToLimit(int position, int added)
{
    if (m_Setting || added <= 0)
        return;
    const int excess = document()->characterCount() - 1 - m_TextLimit;
    if (excess <= 0)
        return;
    const int cut = std::min(excess, added);
    QTextCursor cursor(document());
    cursor.setPosition(position + added - cut);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    m_Setting = true;
    cursor.removeSelectedText();
    m_Setting = false;
}
