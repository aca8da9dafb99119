// A plugin of Qt's generic kind, loaded into the real program with
// QT_QPA_GENERIC_PLUGINS=quorinclose:<step>. At that step of start-up it
// closes the main window as a window manager does: a close event queued to
// the main window's window, taken wherever the program next handles its
// events. Steps: "shown" (the main window has just shown, the splash has
// not painted), "chart" (the first chart's window has just shown, its load
// still under way), "painted" (the first chart has painted). At "signal"
// it sends the program SIGTERM instead, when the first chart has painted.
//
// To QUORIN_CLOSE_LOG it appends "closed" when it queues the close (or
// "signalled"), "main window gone" when the main window is destroyed and
// "application gone" when the application goes.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QWindow>
#include <csignal>
#include <cstring>
#include <typeinfo>

namespace {

void Log(const char* line)
{
    const QString path = qEnvironmentVariable("QUORIN_CLOSE_LOG");
    QFile log(path);
    if (!path.isEmpty() && log.open(QIODevice::Append))
        log.write(QByteArray(line) + "\n");
}

bool IsChart(const QObject* object)
{
    return object && std::strcmp(typeid(*object).name(), "12CQuorinChart") == 0;
}

class CloseAtStep : public QObject {
public:
    explicit CloseAtStep(const QString& step) : m_Step(step) { qApp->installEventFilter(this); }
    ~CloseAtStep() override { Log("application gone"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_Closed && watched->isWidgetType() && Reached(watched, event->type()))
            Close(static_cast<QWidget*>(watched)->window());
        return false;
    }

private:
    bool Reached(const QObject* watched, QEvent::Type type) const
    {
        if (m_Step == "shown")
            return type == QEvent::Show && qobject_cast<const QMainWindow*>(watched);
        if (m_Step == "chart")
            return type == QEvent::Show && watched->inherits("CmyMDIChildWnd");
        if (m_Step == "painted" || m_Step == "signal")
            return type == QEvent::Paint && (IsChart(watched) || IsChart(watched->parent()));
        return false;
    }

    void Close(QWidget* mainWindow)
    {
        m_Closed = true;
        connect(mainWindow, &QObject::destroyed, [] { Log("main window gone"); });
        if (m_Step == "signal") {
            Log("signalled");
            std::raise(SIGTERM);
            return;
        }
        // The window system's events are taken before those the program posts.
        QCoreApplication::postEvent(mainWindow->windowHandle(), new QCloseEvent, Qt::HighEventPriority);
        Log("closed");
    }

    QString m_Step;
    bool m_Closed = false;
};

} // namespace

class CloseAtStepPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "CloseAtStep.json")
public:
    QObject* create(const QString&, const QString& step) override { return new CloseAtStep(step); }
};

#include "CloseAtStep.moc"
