#pragma once
// The file dialog for Part files and other files. Dialogs that name a Part
// file to open or delete carry the button "View the Characteristics in this
// Part File...", which lists the characteristics of the file typed or
// clicked, and offers to delete a file that is no Part file at all.
#include <QFileDialog>
#include <QStringList>

#include <functional>
#include <optional>

// Flags of the design's file dialogs, with their Windows values.
enum PartFileDialogFlags : unsigned {
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_ENABLETEMPLATE = 0x40,
    OFN_NOVALIDATE = 0x100,
    OFN_EXPLORER = 0x80000,
};

// The characteristics of a Part file as the document layer lists them.
struct CharacteristicListing {
    enum class Status {
        Listed,       // `names` holds the characteristics (possibly none)
        Failed,       // the file could not be opened or listed; already reported
        NotADatabase, // the file exists but is no database at all
    };
    Status status = Status::Failed;
    QStringList names;
};

// What the dialog needs of the program around it. Installed once by the
// application; until then a stand-in keeps the two flags itself, lists
// nothing and lets every function pass.
struct PartFileDialogServices {
    QString* partFilePath = nullptr;  // CInitFrame::m_PartFilePath
    bool* keepPartFilePath = nullptr; // CQuorinApp::m_KeepPartFilePath
    // Opens the Part file (full path with extension), lists its
    // characteristics and closes it again.
    std::function<CharacteristicListing(const QString& path)> listCharacteristics;
    // The password gate: true when protected function `function` may go ahead.
    std::function<bool(int function)> checkFunctionAllowed;
};
void SetPartFileDialogServices(PartFileDialogServices services);

// Deletes the Part file `path` (with its extension) and the rollback
// journal the database engine keeps beside it while a write is unfinished.
// A Part file that stays is reported and gives false. A journal that stays
// is reported the same way, or with `noteJournal` in a note of its own.
bool DeletePartFile(const QString& path, bool noteJournal);

// The Part file to clone, picked in the dialog titled `title` whose OK
// button reads "Clone": its path with the extension. Nothing when the user
// gave up or the file does not exist (after saying so). The main frame's
// current Part file stays as it is.
std::optional<QString> PickPartFileToClone(const QString& title, QWidget* parent);

class CPartFileDialog : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int kViewCharacteristicsId = 20001;
    static constexpr int kFileNameId = 1152;
    // The protected function that deleting a Part file asks the gate for
    // (the shell's list of protected functions holds the same number).
    static constexpr int kDeletePartFileFunction = 3;

    // `filter` is in the design's form "Description|pattern|...||". With
    // OFN_ENABLETEMPLATE the dialog carries the characteristics button.
    CPartFileDialog(bool open, const QString& defExt, const QString& fileName, unsigned flags,
                    const QString& filter, QWidget* parent = nullptr);

    // Runs the dialog: IDOK or IDCANCEL.
    int DoModal();
    // The chosen file's full path, after IDOK. A typed name is the file's
    // name exactly as typed, '"' and all.
    QString GetPathName() const;

    // The text of the OK button.
    QString m_OkText;

protected:
    void OnInitDialog();
    void OnViewCharacteristics();
    void accept() override;

private:
    void OfferToDelete(const QString& path, const QString& reason);
    // The typed name when it holds a '"', which Qt would read as quoting a
    // list of names; empty otherwise.
    QString QuotedPathName() const;

    unsigned m_Flags;
};
