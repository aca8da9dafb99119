/*
 * Runs a DOS conversion under a modal dialog with three progress bars, an animation and Start,
 * Cancel and OK buttons. The run happens inside the Start click handler and reports back through
 * three hooks: two write the lines and bars, the third polls for a stop. That poll pumps messages
 * so that a Cancel click can set m_CancelHit, then puts the question to the user. m_Busy turns
 * Cancel from closing the dialog into requesting a stop.
 */
#include "reports/dosconvert/DosConvertDlg.h"

#include "document/AppState.h"
#include "document/options/OptionKeywords.h"
#include "platform/os/Clock.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"
#include "reports/dosconvert/DosAnimation.h"
#include "reports/dosconvert/DosConversion.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui_dlg173.h"

using platform::Control;

namespace {

const QString kCancelCaption = "Cancel was hit!";

// The control ids must run consecutively in enum order: kSubgroupBar is 2, so its bar is
// kPartBarId + 2. LineId relies on the same for the lines.
int BarId(DosProgressBar bar) { return CDosConvertDlg::kPartBarId + int(bar); }
int LineId(DosProgressBar bar) { return CDosConvertDlg::kPartLineId + int(bar); }

void MakeDefault(QDialog* dialog, int id)
{
    auto* button = Control<QPushButton>(dialog, id);
    // Enabled first, because a disabled button cannot take the focus.
    button->setEnabled(true);
    button->setDefault(true);
    button->setFocus();
}

} // namespace

CDosConvertDlg::CDosConvertDlg(const DosTree& tree, const std::vector<std::string>& files,
                               const QString& destFolder, int totalSubgroups, QWidget* parent)
    : QDialog(parent), m_PartCount(int(tree.size())), m_DestFolder(destFolder), m_TotalSubgroups(totalSubgroups),
      m_Tree(tree), m_Files(files)
{
    Ui::dlg173 ui;
    ui.setupUi(this);
    m_Animate = Control<DosAnimation>(this, kAnimationId);
    connect(Control<QPushButton>(this, kStartId), &QPushButton::clicked, this, &CDosConvertDlg::OnStart);
    connect(Control<QPushButton>(this, platform::kIdCancel), &QPushButton::clicked, this,
            &CDosConvertDlg::OnCancelButton);
    // Calls done() directly, since reject() does nothing once a run has begun.
    connect(Control<QPushButton>(this, platform::kIdOk), &QPushButton::clicked, this, [this] { done(platform::IDOK); });
}

int CDosConvertDlg::DoModal()
{
    OnInitDialog();
    return platform::RunModal(*this);
}

void CDosConvertDlg::OnInitDialog()
{
    m_Animate->ShowFrame(0);
    SetLine(kPartLineId, "Part Number progress ...");
    SetLine(kCharacteristicLineId, "Characteristic progress ...");
    // Affects only the total shown here: with the option set, a total of 250 still reads as 0.
    const bool noSubgroups =
        options::OptionText(SharedState().m_SpecialOptions.toStdString()).Has(options::keywords::kDosConvertNoSgs);
    SetLine(kSubgroupLineId, QString("Total SG's to convert: %1").arg(noSubgroups ? 0 : m_TotalSubgroups));
    for (int id : {kPartBarId, kCharacteristicBarId, kSubgroupBarId})
        Control<QProgressBar>(this, id)->setRange(0, 1000);
    Control<QPushButton>(this, platform::kIdCancel)->setEnabled(true);
    MakeDefault(this, kStartId);
    Control<QPushButton>(this, platform::kIdOk)->setEnabled(false);
}

void CDosConvertDlg::OnStart()
{
    const int result = ConvertDosFiles();
    // A run the user stopped also returns 0 and so ends on frame 1; -1 just halts the animation.
    if (result == 0)
        m_Animate->ShowFrame(1);
    else
        m_Animate->Stop();
    Control<QPushButton>(this, kStartId)->setEnabled(false);
    Control<QPushButton>(this, platform::kIdCancel)->setEnabled(false);
    MakeDefault(this, platform::kIdOk);
}

int CDosConvertDlg::ConvertDosFiles()
{
    // The dialog's Cancel is pressed during the run's pauses.
    const platform::UserInputInPauses cancelable;
    // Set before the run first pumps messages, and left set afterwards, so that OK is then the way
    // out.
    m_Busy = true;
    m_Animate->Play();
    // Cancel takes the focus before Start, which was just clicked, is disabled.
    MakeDefault(this, platform::kIdCancel);
    Control<QPushButton>(this, platform::kIdOk)->setEnabled(false);
    Control<QPushButton>(this, kStartId)->setEnabled(false);
    DosConversionHooks hooks;
    // The hooks capture this, which is sound because the conversion is a local that ends before
    // the dialog does.
    hooks.showLine = [this](DosProgressBar bar, const QString& text) { SetLine(LineId(bar), text); };
    hooks.moveBar = [this](DosProgressBar bar, int position) { SetBar(BarId(bar), position); };
    hooks.stopRequested = [this] { return CheckCancel(); };
    // Opening the Part files it makes moves the current folder to the
    // destination; the user's current folder is the one they started with.
    const QString current = QDir::currentPath();
    DosConversion conversion(m_Tree, m_Files, m_DestFolder, hooks);
    const int result = conversion.Run();
    QDir::setCurrent(current);
    return result;
}

bool CDosConvertDlg::CheckCancel()
{
    platform::PumpMessages(0, true);
    while (m_CancelHit) {
        // Cleared before asking, so one click brings one question. A later poll returns false
        // unless Cancel is clicked again, so the caller must act on the first true.
        m_CancelHit = false;
        m_Animate->Stop();
        if (platform::MessageBox("Quit converting DOS files now?", kCancelCaption,
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
            platform::MessageBox(QString("WARNING!  Not all of the %1\n\nVantrel for DOS Data Files\n\nhave been "
                                         "completely converted!")
                                     .arg(m_PartCount),
                                 kCancelCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
            return true;
        }
        m_Animate->Play();
        // Picks up a Cancel click still waiting after a No, which the loop then asks about at
        // once.
        platform::PumpMessages(0, true);
    }
    return false;
}

void CDosConvertDlg::OnCancelButton()
{
    // Only records the click; CheckCancel asks the question once its message pump returns.
    if (m_Busy)
        m_CancelHit = true;
    else
        reject();
}

// Escape and the close box end the dialog only before a run.
void CDosConvertDlg::reject()
{
    if (!m_Busy)
        done(platform::IDCANCEL);
}

void CDosConvertDlg::SetLine(int id, const QString& text) { Control<QLabel>(this, id)->setText(text); }

void CDosConvertDlg::SetBar(int id, int position) { Control<QProgressBar>(this, id)->setValue(position); }
