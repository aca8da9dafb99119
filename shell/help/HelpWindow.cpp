#include "shell/help/HelpWindow.h"

#include "platform/ui/DialogTemplate.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace help {
namespace {

// Whether `window` belongs to `owner`, or to a window of `owner`'s, and so on.
bool Owns(const QWidget* owner, const QWidget* window)
{
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
        if (w == owner)
            return true;
    return false;
}

} // namespace

QString PageUrl(const QString& page) { return QStringLiteral("qrc:/help/") + page; }

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_Browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    QToolButton* contents = button(tr("Contents"), tr("The contents of the help"));
    m_Back = button(tr("Back"), tr("The page before (Alt+Left)"));
    m_Forward = button(tr("Forward"), tr("The next page (Alt+Right)"));
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_Browser);

    m_Browser->setOpenLinks(true);
    m_Browser->setOpenExternalLinks(false);
    m_Back->setEnabled(false);
    m_Forward->setEnabled(false);
    connect(contents, &QToolButton::clicked, this, [this] { m_Browser->setSource(QUrl(PageUrl(kContentsPage))); });
    connect(m_Back, &QToolButton::clicked, m_Browser, &QTextBrowser::backward);
    connect(m_Forward, &QToolButton::clicked, m_Browser, &QTextBrowser::forward);
    connect(m_Browser, &QTextBrowser::backwardAvailable, m_Back, &QToolButton::setEnabled);
    connect(m_Browser, &QTextBrowser::forwardAvailable, m_Forward, &QToolButton::setEnabled);
    connect(m_Browser, &QTextBrowser::sourceChanged, this, &CHelpWindow::UpdateTitle);
    // Esc closes the help, as it does a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    resize(640, 720);
}

void CHelpWindow::ShowPage(const QString& page)
{
    const QUrl url(PageUrl(page));
    if (m_Browser->source() != url)
        m_Browser->setSource(url);
    // Over the main window the first time; where the user puts it after,
    // unless that leaves part of it off the screen.
    const QScreen* shownOn = screen();
    if (!m_Placed || (shownOn && !shownOn->availableGeometry().contains(frameGeometry()))) {
        platform::CenterInParent(this);
        m_Placed = true;
    }
    show();
    raise();
    activateWindow();
}

void CHelpWindow::StayOver(QDialog* dialog)
{
    QWidget* owner = parentWidget();
    // A dialog of this window (a box asked while it was active) stands
    // over it already.
    if (owner == dialog || Owns(this, dialog))
        return;
    auto moveTo = [this](QWidget* parent) {
        const QPoint at = pos();
        // Hidden with the dialog it stood over, not closed by the user.
        const bool shown = !isHidden();
        setParent(parent, windowFlags());
        // Usable again when the new owner is, though the old one was
        // disabled while a dialog of its own ran.
        setEnabled(true);
        move(at);
        setVisible(shown);
    };
    moveTo(dialog);
    connect(
        dialog, &QDialog::finished, this, [this, owner, dialog, moveTo] {
            if (parentWidget() == dialog)
                moveTo(owner);
        },
        Qt::SingleShotConnection);
}

bool CHelpWindow::event(QEvent* event)
{
    // A page left open stays readable when a further dialog opens: it goes
    // over that dialog, once the dialog is up.
    if (event->type() == QEvent::WindowBlocked && isVisible()) {
        const QPointer<QDialog> modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal)
            QMetaObject::invokeMethod(
                this,
                [this, modal] {
                    // Never back to a dialog that the one it stands over
                    // belongs to: that one is still up.
                    if (modal && modal == QApplication::activeModalWidget() && isVisible() && !Owns(modal, this))
                        StayOver(modal);
                },
                Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

QString CHelpWindow::CurrentPage() const { return QFileInfo(m_Browser->source().path()).fileName(); }

QString CHelpWindow::CurrentTitle() const { return m_Browser->documentTitle(); }

void CHelpWindow::UpdateTitle() { setWindowTitle(QStringLiteral("Quorin Help - ") + CurrentTitle()); }

} // namespace help
