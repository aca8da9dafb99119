#include "platform/ui/PropertySheet.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform {

PropertyPage::PropertyPage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}

void PropertyPage::OnSetActive()
{
    if (!m_initialized) {
        m_initialized = true;
        OnInitDialog();
    } else {
        LoadValues();
    }
}

PropertySheet::PropertySheet(const QString& caption, QWidget* parent, int firstPage)
    : QDialog(parent), m_tabs(new QTabWidget(this)), m_firstPage(firstPage)
{
    setWindowTitle(caption);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_ok->setObjectName(ControlName(kIdOk));
    m_cancel->setObjectName(ControlName(kIdCancel));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    connect(m_tabs, &QTabWidget::currentChanged, this, &PropertySheet::OnTabChanged);
}

void PropertySheet::AddPage(PropertyPage* page)
{
    page->m_sheet = this;
    m_pages.append(page);
    const QSignalBlocker blocker(m_tabs);
    m_tabs->addTab(page, page->Title());
}

PropertyPage* PropertySheet::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

bool PropertySheet::SetActivePage(int index)
{
    if (!m_running || !GetPage(index))
        return false;
    if (index == m_active)
        return true;
    if (!GetActivePage()->OnKillActive())
        return false;
    Activate(index);
    return true;
}

int PropertySheet::DoModal()
{
    const int result = RunModal(*this);
    m_running = false;
    return result == kIdOk ? kIdOk : kIdCancel;
}

void PropertySheet::OnInitDialog() { Activate(GetPage(m_firstPage) ? m_firstPage : 0); }

void PropertySheet::OnOK()
{
    PropertyPage* page = GetActivePage();
    if (page && !page->OnKillActive())
        return;
    done(kIdOk);
}

void PropertySheet::reject() { done(kIdCancel); }

void PropertySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_running || m_pages.isEmpty())
        return;
    m_running = true;
    OnInitDialog();
}

void PropertySheet::OnTabChanged(int index)
{
    if (index == m_active || !m_running)
        return;
    PropertyPage* leaving = GetActivePage();
    if (leaving && !leaving->OnKillActive()) {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(m_active);
        return;
    }
    Activate(index);
}

void PropertySheet::Activate(int index)
{
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    m_active = index;
    m_pages[index]->OnSetActive();
}

} // namespace platform
