/*
 * Runs a dialog of tabbed pages and decides when a page is set up, reloaded or left. DoModal runs
 * the sheet, and its show event starts it and activates the opening page, so at least one page
 * must have been added by then. After that a tab click, a key or SetActivePage first asks the
 * active page through OnKillActive, and a refusal keeps that page in front. The turn itself is
 * made by Activate, which blocks the tab widget's signals so that its own change does not come
 * back as a request.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/DialogKeys.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform {

PropertyPage::PropertyPage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}

void PropertyPage::OnSetActive()
{
    // A page is set up at its first activation, so one that is not visited is not initialised;
    // coming back to it only reloads its values.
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
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from anywhere in the sheet.
    const QList<std::pair<QKeySequence, int>> turns = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto& [key, step] : turns)
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this, step = step] { TurnPage(step); });
}

void PropertySheet::TurnPage(int step)
{
    const int count = int(m_pages.size());
    if (!m_running || count < 2)
        return;
    // Adding count keeps the index from going negative: with 3 pages, a step of -1 from page 0
    // gives (0 - 1 + 3) % 3 = 2. The change signal leads to OnTabChanged, where the page may
    // refuse.
    m_tabs->setCurrentIndex((m_active + step + count) % count);
    if (QWidget* first = FirstInput(GetActivePage()))
        first->setFocus();
    else
        m_tabs->tabBar()->setFocus();
}

void PropertySheet::AddPage(PropertyPage* page)
{
    page->m_sheet = this;
    m_pages.append(page);
    // A tab widget makes its first tab current by itself and signals it; no page is to be
    // activated while the sheet is being built.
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
    // Cleared so that another DoModal activates its opening page anew.
    m_running = false;
    return result == kIdOk ? kIdOk : kIdCancel;
}

// The sheet opens on the first field of its first page, unless the page
// put the focus on one of its own.
void PropertySheet::OnInitDialog()
{
    Activate(GetPage(m_firstPage) ? m_firstPage : 0);
    if (QWidget* first = FirstInput(GetActivePage()); first && !GetActivePage()->isAncestorOf(focusWidget()))
        first->setFocus();
}

void PropertySheet::OnOK()
{
    // Only the active page is asked, as the pages visited earlier agreed when they were left.
    PropertyPage* page = GetActivePage();
    if (page && !page->OnKillActive())
        return;
    done(kIdOk);
}

// Escape ends a QDialog through reject, so it too gives the design's Cancel id instead of Qt's own
// code.
void PropertySheet::reject() { done(kIdCancel); }

void PropertySheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can get further show events while it runs; the start must happen once per run.
    if (m_running || m_pages.isEmpty())
        return;
    m_running = true;
    // The pages come before OK and Cancel in the Tab order.
    setTabOrder(previousInFocusChain(), m_ok);
    setTabOrder(m_ok, m_cancel);
    OnInitDialog();
}

void PropertySheet::OnTabChanged(int index)
{
    if (index == m_active || !m_running)
        return;
    PropertyPage* leaving = GetActivePage();
    // The tab widget has already turned when its signal arrives, so a refusal has to turn it back.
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
    // Set before OnSetActive, so that the page's code runs with the page already the active one.
    m_active = index;
    m_pages[index]->OnSetActive();
    // Enter presses OK wherever the focus is on a page, also on a page's
    // own buttons, which Space presses.
    for (QPushButton* button : m_pages[index]->findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

} // namespace platform
