/*
 * Shows file dialogs for Part files on top of QFileDialog, with Windows-style flags, control ids
 * and result codes. The constructor turns the flags and filter into Qt settings, DoModal runs the
 * dialog, accept decides whether a choice may close it, and GetPathName then gives the path. Two
 * values are shared with the program through the installed services: the current Part file path,
 * which the characteristics button writes, and a flag that spares that path once. Callers set the
 * flag before constructing a dialog and the button text before DoModal.
 */
#include "platform/dialogs/PartFileDialog.h"

#include "platform/dialogs/GenericInputDlg.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FileErrorReport.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Prompt.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

#include "ui_dlg149.h"

namespace {

constexpr int kListTemplate = 150;
constexpr int kListId = 1086;

struct Installed {
    PartFileDialogServices services;
    QString partFilePath;
    bool keepPartFilePath = false;
};

Installed& Services()
{
    static Installed installed;
    return installed;
}

// Gives a reference so that callers can assign through it. The pointer is looked up on each call,
// and its target must outlive the dialogs.
QString& FramePartFilePath()
{
    Installed& s = Services();
    return s.services.partFilePath ? *s.services.partFilePath : s.partFilePath;
}

bool& KeepPartFilePath()
{
    Installed& s = Services();
    return s.services.keepPartFilePath ? *s.services.keepPartFilePath : s.keepPartFilePath;
}

// "Part Files (*.mdb)|*.mdb|All|*.*||" -> {"Part Files (*.mdb)", "All (*.*)"}.
QStringList NameFilters(const QString& filter)
{
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Stops at the first empty description, which is how the closing "||" shows up: "A|*.a||"
    // splits into "A", "*.a", "", "" and gives one filter.
    for (int i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        QString patterns = parts[i + 1];
        // Windows separates patterns with ';', Qt with spaces: "*.a;*.b" becomes "*.a *.b".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString suffix = QStringLiteral(" (%1)").arg(patterns);
        filters << (parts[i].endsWith(suffix) ? parts[i] : parts[i] + suffix);
    }
    return filters;
}

bool EndsWithMdb(const QString& name) { return name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive); }

} // namespace

bool DeletePartFile(const QString& path, bool noteJournal)
{
    const QString journal = QString::fromStdString(platform::ResolvePath(path.toStdString())) + "-journal";
    if (!platform::DeleteFileReporting(path))
        return false;
    // No journal at all counts as success. One that cannot be removed still gives true below,
    // since the Part file itself is gone by now.
    if (!QFileInfo::exists(journal) || QFile::remove(journal))
        return true;
    if (noteJournal)
        platform::MessageBox(QStringLiteral("The LDB file was not deleted."), QStringLiteral("Note:"),
                             platform::MB_ICONEXCLAMATION);
    else
        platform::DeleteFileReporting(journal);
    return true;
}

void SetPartFileDialogServices(PartFileDialogServices services) { Services().services = std::move(services); }

CPartFileDialog::CPartFileDialog(bool open, const QString& defExt, const QString& fileName, unsigned flags,
                                 const QString& filter, QWidget* parent)
    : QFileDialog(parent)
    , m_Flags(flags)
{
    // Qt's own dialog, so that the characteristics button can live in it.
    setOption(DontUseNativeDialog);
    // accept() asks about overwriting itself, and only when OFN_OVERWRITEPROMPT is set; Qt's own
    // question would come on top of it.
    setOption(DontConfirmOverwrite);
    setAcceptMode(open ? AcceptOpen : AcceptSave);
    // Lets through names of files that do not exist, even for opening, so a caller that needs an
    // existing file must check, as PickPartFileToClone does.
    setFileMode(AnyFile);
    // A Part file named without extension is its ".MDB", as the program
    // writes it; a name typed with ".mdb" keeps it.
    setDefaultSuffix(defExt.compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0 ? QStringLiteral("MDB") : defExt);
    setNameFilters(NameFilters(filter));
    if (!fileName.isEmpty())
        selectFile(fileName);

    // The controls carry the design's ids, as in every template.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        edit->setObjectName(platform::ControlName(kFileNameId));
        // Qt may disable OK for a name it reads as a list; connected after
        // Qt's own check, this one has the last word.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!text.contains(u'"'))
                return;
            if (auto* box = findChild<QDialogButtonBox*>())
                for (QAbstractButton* button : box->buttons())
                    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        button->setEnabled(true);
        });
    }
    if (auto* box = findChild<QDialogButtonBox*>()) {
        if (QAbstractButton* ok = box->button(open ? QDialogButtonBox::Open : QDialogButtonBox::Save))
            ok->setObjectName(platform::ControlName(platform::kIdOk));
        if (QAbstractButton* cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setObjectName(platform::ControlName(platform::kIdCancel));
    }
    if (flags & OFN_ENABLETEMPLATE) {
        // The panel owns the widgets that setupUi creates and the dialog owns the panel, so the
        // local ui may go out of scope here.
        auto* panel = new QWidget(this);
        Ui::dlg149 ui;
        ui.setupUi(panel);
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
        connect(ui.id20001, &QAbstractButton::clicked, this, &CPartFileDialog::OnViewCharacteristics);
    }

    if (defExt == QLatin1String("mdb")) {
        // The flag works once: whoever wants the current path kept sets it beforehand, and it is
        // reset here so that the next "mdb" dialog clears the path again.
        if (!KeepPartFilePath())
            FramePartFilePath().clear();
        KeepPartFilePath() = false;
    }
}

std::optional<QString> PickPartFileToClone(const QString& title, QWidget* parent)
{
    KeepPartFilePath() = true;
    // Without OFN_ENABLETEMPLATE there is no characteristics button, which would write the frame's
    // path.
    CPartFileDialog dialog(true, QStringLiteral("mdb"), QString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER,
                           QStringLiteral("ZEV Part Files (*.mdb)|*.mdb||"), parent);
    dialog.setWindowTitle(title);
    dialog.m_OkText = QStringLiteral("Clone");
    if (dialog.DoModal() != platform::IDOK)
        return std::nullopt;
    QString path = dialog.GetPathName();
    // The bare pattern means no file was picked; it counts as giving up, without a message.
    if (QFileInfo(path).fileName() == QLatin1String("*.mdb"))
        return std::nullopt;
    // A name with some other dot in it gets no default suffix from Qt, so "plate.v2" becomes
    // "plate.v2.MDB" here, while "plate.mdb" stays.
    if (!path.right(4).toUpper().endsWith(QLatin1String(".MDB")))
        path += QStringLiteral(".MDB");
    // Several files that differ only in letter case are named by the caller.
    if (!platform::PathExists(path.toStdString()) && platform::CaseBlindMatches(path.toStdString()).size() < 2) {
        platform::MessageBox("Sorry, unable to find the Part File '" + path + "'.\n\nPlease choose a different part.",
                             QStringLiteral("The file was not found"), platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    return path;
}

int CPartFileDialog::DoModal()
{
    // Runs here and not in the constructor because m_OkText is filled in between.
    OnInitDialog();
    return platform::RunModal(*this) == Accepted ? platform::IDOK : platform::IDCANCEL;
}

QString CPartFileDialog::GetPathName() const
{
    const QString quoted = QuotedPathName();
    return quoted.isEmpty() ? selectedFiles().value(0) : quoted;
}

// These dialogs name one file, so a typed '"' is part of the name.
QString CPartFileDialog::QuotedPathName() const
{
    const auto* edit = platform::Control<QLineEdit>(this, kFileNameId);
    const QString typed = edit ? edit->text() : QString();
    if (!typed.contains(u'"'))
        return {};
    // With the folder /parts shown, 3" pipe becomes /parts/3" pipe.MDB when the default suffix is
    // MDB. A name with a dot gets no suffix, nor does an existing folder, so that accept() can
    // recognise and enter it.
    QString path = QDir::isAbsolutePath(typed) ? typed : directory().absoluteFilePath(typed);
    if (!defaultSuffix().isEmpty() && !QFileInfo(path).isDir() && !QFileInfo(path).fileName().contains(u'.'))
        path += u'.' + defaultSuffix();
    return path;
}

void CPartFileDialog::OnInitDialog()
{
    if (!m_OkText.isEmpty())
        setLabelText(Accept, m_OkText);
}

void CPartFileDialog::accept()
{
    const QString quoted = QuotedPathName();
    // A folder whose name holds a '"' is entered here, because QFileDialog::accept, which does
    // this for plain names, is not reached for such a name.
    if (!quoted.isEmpty() && QFileInfo(quoted).isDir()) {
        setDirectory(quoted);
        platform::Control<QLineEdit>(this, kFileNameId)->clear();
        return;
    }
    if (acceptMode() == AcceptSave && (m_Flags & OFN_OVERWRITEPROMPT)) {
        // Any answer but Yes leaves the dialog open with the name in place.
        QFileInfo chosen(GetPathName());
        if (chosen.isFile()
            && platform::MessageBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(chosen.fileName()),
                                    windowTitle(), platform::MB_YESNO | platform::MB_ICONEXCLAMATION)
                   != platform::IDYES)
            return;
    }
    // Qt's own accept would take the typed name apart at its '"'.
    if (!quoted.isEmpty())
        QDialog::accept();
    else
        QFileDialog::accept();
}

void CPartFileDialog::OnViewCharacteristics()
{
    QString name;
    if (auto* edit = platform::Control<QLineEdit>(this, kFileNameId))
        name = edit->text();
    else
        platform::AfxMessageBox(QStringLiteral("GetDlgItem(%1) Failed. Call QDZ.").arg(kFileNameId));

    if (!name.isEmpty() && !EndsWithMdb(name))
        name += QLatin1String(".MDB");
    // A bare name stands for a file in the folder the dialog shows.
    QString path = name.isEmpty() ? QString() : directory().absoluteFilePath(name);
    // Stored before the checks below, so a click with no name typed empties the frame's path.
    FramePartFilePath() = path;
    if (name.isEmpty() || name.compare(QLatin1String("*.mdb"), Qt::CaseInsensitive) == 0) {
        platform::MessageBox(QStringLiteral("Sorry, you must first select (click on) a Part File"), QStringLiteral(" "));
        return;
    }

    const auto& list = Services().services.listCharacteristics;
    // With no lister installed the default listing has status Failed, so the click ends silently
    // below.
    CharacteristicListing listing = list ? list(path) : CharacteristicListing{};

    switch (listing.status) {
    case CharacteristicListing::Status::Failed:
        // A database that failed to open may be busy at another station: never offer to delete it.
        return;
    case CharacteristicListing::Status::NotADatabase:
        OfferToDelete(path, QStringLiteral("Since we were unable to open the Part File:\n\n"));
        return;
    case CharacteristicListing::Status::Listed:
        break;
    }
    if (listing.names.isEmpty()) {
        OfferToDelete(path, QStringLiteral("There are no characteristics in the Part File:\n\n"));
        return;
    }
    CGenericInputDlg dlg(kListTemplate, this);
    dlg.m_ListId = kListId;
    dlg.m_ListItems = listing.names;
    dlg.DoModal();
}

void CPartFileDialog::OfferToDelete(const QString& path, const QString& reason)
{
    QString text = reason + path + QStringLiteral(" \n\n") + QStringLiteral("Do you wish to delete the Part File?");
    if (platform::MessageBox(text, QStringLiteral("Please confirm..."), platform::MB_YESNO) != platform::IDYES)
        return;
    // Asked only after the user's Yes, so that declining never brings up the gate. With no gate
    // installed the deletion goes ahead.
    const auto& gate = Services().services.checkFunctionAllowed;
    if (gate && !gate(kDeletePartFileFunction))
        return;
    // The result is not needed, because DeletePartFile reports its failures itself.
    DeletePartFile(path, false);
}
