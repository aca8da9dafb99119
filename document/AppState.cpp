/*
 * Keeps the process-wide pointers to the application state and the document host, and derives time
 * texts and the master part file's path from the special options.
 */
#include "document/AppState.h"
#include "document/DocumentHost.h"
#include "document/options/OptionKeywords.h"
#include "platform/os/PathResolver.h"
#include "platform/text/NumberText.h"

namespace {
AppState* g_state = nullptr;
DocumentHost* g_host = nullptr;
} // namespace

AppState& SharedState()
{
    // While no state is installed, callers share this one instance, so changes made to it persist
    // between calls.
    static AppState defaults;
    return g_state ? *g_state : defaults;
}

void InstallSharedState(AppState* state)
{
    g_state = state;
}

DocumentHost* TheDocumentHost()
{
    return g_host;
}

void InstallDocumentHost(DocumentHost* host)
{
    g_host = host;
}

void FormatSubgroupTime(const AppState& app, int, const QString& time, QString* result)
{
    *result = time.trimmed();
    if (!options::OptionText(app.m_SpecialOptions.toStdString()).Has(options::keywords::kSgTimeAmPm))
        return;
    const QString upper = result->toUpper();
    const int hour = platform::ReadInteger(time.left(2).toStdString());
    // A time already ending in AM or PM gets no second suffix.
    if (upper.endsWith('M'))
        return;
    // Midnight drops the colon with the hour and puts it back: "00:15" becomes "12:15 AM".
    // Afternoon hours keep theirs: "13:05" becomes "01:05 PM".
    if (hour == 0)
        *result = "12:" + upper.mid(3) + " AM";
    else if (hour >= 1 && hour <= 11)
        *result = upper + " AM";
    else if (hour == 12)
        *result = upper + " PM";
    else if (hour >= 13 && hour <= 23)
        *result = QString::asprintf("%02d", hour - 12) + upper.mid(2) + " PM";
}

QString MasterPartFile(const AppState& app)
{
    const bool access2000 =
        options::OptionText(app.m_SpecialOptions.toStdString()).Has(options::keywords::kAccessVer2000);
    return QString::fromStdString(platform::ResolvePath(
        (app.m_WorkingFolder + (access2000 ? "/MR$$2000.QDZ" : "/MR$$97.QDZ")).toStdString()));
}
