/*
 * Installs one event filter on the application that sets a label to plain text at its Polish
 * event, unless its object name is on the rich-text list.
 */
#include "platform/ui/PlainTexts.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace platform {
namespace {

class PlainLabels : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* label = qobject_cast<QLabel*>(watched); label && !MayShowRichText(*label))
                label->setTextFormat(Qt::PlainText);
        // The event is only watched: returning false lets the label go on to handle it.
        return false;
    }
};

} // namespace

const QStringList& RichTextLabels()
{
    static const QStringList names;
    return names;
}

bool MayShowRichText(const QLabel& label)
{
    return !label.objectName().isEmpty() && RichTextLabels().contains(label.objectName());
}

void KeepLabelsPlain(QApplication& app) { app.installEventFilter(new PlainLabels(&app)); }

} // namespace platform
