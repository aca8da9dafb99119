#pragma once
// One print job from its first page to its end, on the device the printer
// settings choose: a job printed to a file is drawn on a PDF writer of its
// own over a PrintFile (the printer's own PDF engine says nothing of a
// failed write at its end, and writes nothing for any later job once one
// failed); any other job on the printer. What the device says at each page
// and at the end is kept: a job that failed says why, leaves no part of its
// file, and leaves the program's printer sound for the next job.
#include "platform/draw/PainterDC.h"

#include <QString>
#include <memory>

class QPdfWriter;
class QPrinter;

namespace platform {

class PrintFile;

class PrintOutput {
public:
    // `direct`: drawn on `printer` as it is, whatever it prints to (the
    // preview hands in a printer that draws on the screen).
    explicit PrintOutput(QPrinter& printer, bool direct = false);
    ~PrintOutput();
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    // False when the job could not begin: nothing was made then.
    bool IsActive() const;
    PrinterDC& Dc() { return *m_Dc; }
    // Ends the page and begins the next; false once the device failed.
    bool NewPage();
    // Ends the document: true when every page reached the device. A job
    // destroyed without End() is thrown away.
    bool End();
    // The box that tells a failed job, with the system's reason.
    QString FailureText() const;
    // The box that tells a job that could not begin; for a file, with the
    // system's reason and the file's name.
    QString StartFailureText() const;

private:
    // Whether a page or a write has failed so far.
    bool Failing() const;

    QPrinter& m_Printer;
    QString m_FilePath;  // empty when the job goes to the printer
    std::unique_ptr<PrintFile> m_File;
    std::unique_ptr<QPdfWriter> m_Writer;
    std::unique_ptr<PrinterDC> m_Dc;
    bool m_OnProgramPrinter = false;
};

} // namespace platform
