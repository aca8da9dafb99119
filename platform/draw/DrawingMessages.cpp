/*
 * Shows messages at once, or collects distinct texts while guards live and passes them to the
 * event loop when the last guard goes.
 */
#include "platform/draw/DrawingMessages.h"

#include "platform/ui/Prompt.h"

#include <QCoreApplication>
#include <QStringList>
#include <utility>

namespace platform {
namespace {

int g_depth = 0;

QStringList& Pending()
{
    static QStringList pending;
    return pending;
}

void ShowAll(const QStringList& texts)
{
    for (const QString& text : texts)
        AfxMessageBox(text);
}

} // namespace

void ShowDrawingMessage(const QString& text)
{
    if (g_depth == 0)
        AfxMessageBox(text);
    else if (!Pending().contains(text))
        Pending() << text;
}

DeferDrawingMessages::DeferDrawingMessages() { ++g_depth; }

DeferDrawingMessages::~DeferDrawingMessages()
{
    if (--g_depth > 0 || Pending().isEmpty())
        return;
    // Emptied before the boxes open, so a text deferred while they show starts a new list.
    const QStringList texts = std::exchange(Pending(), {});
    // Without an application object nothing would run a queued call.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [texts] { ShowAll(texts); },
                                  Qt::QueuedConnection);
    else
        ShowAll(texts);
}

} // namespace platform
