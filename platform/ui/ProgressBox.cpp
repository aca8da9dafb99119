#include "platform/ui/ProgressBox.h"

#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr int kPumpEveryMs = 100;

} // namespace

ProgressBox::ProgressBox(QString caption, QString text)
    : m_caption(std::move(caption)), m_text(std::move(text)), m_start(Clock::Instance().TickMs())
{
}

ProgressBox::~ProgressBox() = default;

bool ProgressBox::Cancelled()
{
    const std::int64_t now = Clock::Instance().TickMs();
    if (m_cancelled || now - m_start < kDelayMs || (m_box && now - m_lastPump < kPumpEveryMs))
        return m_cancelled;
    if (!m_box)
        Show();
    m_lastPump = now;
    PumpMessages(0, true);
    return m_cancelled;
}

// Application-modal while it stands: the user can press Cancel and nothing
// else, so no command runs into the work under way.
void ProgressBox::Show()
{
    // Without a parent: no window closed during the work can take the box with it.
    m_box = std::make_unique<QDialog>();
    m_box->setObjectName(kObjectName);
    m_box->setWindowTitle(m_caption);
    m_box->setWindowModality(Qt::ApplicationModal);
    m_box->setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(m_box.get());
    layout->addWidget(new QLabel(m_text, m_box.get()));
    auto* bar = new QProgressBar(m_box.get());
    bar->setRange(0, 0);  // how long is not known: the bar only moves
    layout->addWidget(bar);
    auto* buttons = new QDialogButtonBox(m_box.get());
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(ControlName(kIdCancel));
    layout->addWidget(buttons);
    QObject::connect(cancel, &QPushButton::clicked, m_box.get(), [this] { m_cancelled = true; });
    // Escape and the window's close stand for Cancel too.
    QObject::connect(m_box.get(), &QDialog::rejected, m_box.get(), [this] { m_cancelled = true; });
    m_box->adjustSize();
    CenterInParent(m_box.get());
    m_box->show();
}

} // namespace platform
