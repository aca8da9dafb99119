/*
 * Maps a dialog to a help page name by matching the text it shows against a table of prefixes.
 * DialogHelpPage tries its sources from most to least specific and passes tab titles and captions
 * to TopicOf, whose empty result means "no match, try the next source". The result is a bare page
 * name, possibly with a #anchor, not a full URL.
 */
#include "shell/help/DialogHelp.h"

#include "platform/ui/FrameServices.h"
#include "platform/ui/PropertySheet.h"
#include "shell/help/HelpWindow.h"

#include <utility>

namespace help {
namespace {

// Captions and tab titles, by how they begin, and the page of each.
const std::pair<const char*, const char*> kTopics[] = {
    {"Input Options", "gages.html"},
    {"Gage Info", "gages.html"},
    {"Port ", "gages.html"},
    {"Kenoview Settings", "overview.html"},
    {"General Info", "setup.html#characteristic"},
    {"General", "options.html"},
    {"Subgroup Entry", "options.html"},
    {"Graphs and Layouts", "options.html"},
    {"Input and Conversion", "options.html"},
    {"Global Preferences", "options.html"},
    {"Required Info", "setup.html#characteristic"},
    {"Optional Info", "setup.html#characteristic"},
    {"Formats", "setup.html#characteristic"},
    {"Misc. Options", "setup.html#characteristic"},
    {"Create a New Part File", "setup.html#newpart"},
    {"Create New Part Number", "setup.html#newpart"},
    {"Query Wizard", "setup.html#query"},
    {"Fill in the Update fields", "setup.html#query"},
    {"Chart Options", "setup.html#query"},
    {"DOS to Windows", "setup.html#dos"},
    {"Please choose the directory which contains the\nVantrel Data Files", "setup.html#dos"},
    {"Please choose the directory where you wish to\nstore your converted", "setup.html#dos"},
    {"Please choose the directory which you wish to\nuse as the default", "options.html"},
    {"The following Part #", "setup.html#dos"},
    {"Change User Level", "passwords.html"},
    {"PW Required", "passwords.html"},
    {"Edit Password Info", "passwords.html"},
    {"Out-of-Control Reason Required", "entry.html"},
};

QString TopicOf(const QString& text)
{
    // The first match wins, so a longer prefix must stand before a shorter one that it begins
    // with: "General Info" gives setup.html#characteristic only because it precedes "General",
    // which would give options.html. The comparison is case-sensitive, and line breaks within an
    // entry must match too.
    for (const auto& [start, page] : kTopics)
        if (text.startsWith(QLatin1String(start)))
            return QString::fromLatin1(page);
    return {};
}

} // namespace

QString DialogHelpPage(const QWidget* dialog)
{
    if (!dialog)
        return kContentsPage;
    // An unset property reads as an empty string, so such dialogs go on to the title lookup.
    if (const QString own = dialog->property(platform::kHelpPageProperty).toString(); !own.isEmpty())
        return own;
    // A sheet with no active page, or whose tab title matches no entry, falls through to its
    // caption.
    if (const auto* sheet = qobject_cast<const platform::PropertySheet*>(dialog))
        if (const platform::PropertyPage* page = sheet->GetActivePage())
            if (QString topic = TopicOf(page->Title()); !topic.isEmpty())
                return topic;
    const QString topic = TopicOf(dialog->windowTitle());
    return topic.isEmpty() ? kContentsPage : topic;
}

} // namespace help
