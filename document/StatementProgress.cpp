/*
 * Runs one statement while a handler lets the progress box cancel it.
 */
#include "document/StatementProgress.h"

#include "platform/db/Database.h"
#include "platform/ui/ProgressBox.h"

int ExecuteWithProgress(platform::db::Database& file, std::string_view statement)
{
    platform::ProgressBox box("Please wait...", "The command is running.\nCancel stops it and changes nothing.");
    file.SetProgressHandler([&box] { return box.Cancelled(); });
    // Declared after the box, so destroyed first, even on an exception: the handler never outlives
    // the box it refers to.
    struct Unset {
        platform::db::Database& file;
        ~Unset() { file.SetProgressHandler(nullptr); }
    } unset{file};
    return file.Execute(statement);
}
