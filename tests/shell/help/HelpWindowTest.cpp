// The help window over the pages built into the program: every page opens
// with its title, every link leads to a page there is, and Back, Forward
// and Contents retrace the way.
#include "shell/help/HelpWindow.h"
#include "tests/support/WindowSystemKeys.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using help::CHelpWindow;

// Reads the folder built into the program, not one on disk, so a page added to the resources is
// checked without a change here.
QStringList Pages()
{
    return QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Finds a button by its exact caption, and gives nullptr when the window has none of that text.
QToolButton* Button(const CHelpWindow& window, const QString& text)
{
    for (QToolButton* b : window.findChildren<QToolButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST(HelpWindow, EveryPageOpensWithItsTitleAndItsLinksLeadToPages)
{
    const QStringList pages = Pages();
    // These pages are asked for by name because the loop below checks only what the listing
    // returns: with an empty listing it would pass without checking a page.
    for (const QString& page : {help::kContentsPage, help::kUsingHelpPage, help::kChartPage, help::kEntryPage,
                                help::kOverviewPage, QStringLiteral("options.html"), QStringLiteral("scopetab.html"),
                                QStringLiteral("attfile.html"), QStringLiteral("gages.html"),
                                QStringLiteral("passwords.html")})
        EXPECT_TRUE(pages.contains(page)) << page.toStdString();

    CHelpWindow window(nullptr);
    // Captures the target up to the closing quote or a "#": "charts.html#top" gives "charts.html",
    // while a bare "#top" does not match at all and is not checked.
    static const QRegularExpression kLink(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& page : pages) {
        // One window shows the pages in turn, so page name, title and window caption must follow
        // each change.
        window.ShowPage(page);
        EXPECT_EQ(window.CurrentPage(), page);
        EXPECT_FALSE(window.CurrentTitle().isEmpty()) << page.toStdString();
        EXPECT_TRUE(window.windowTitle().endsWith(window.CurrentTitle())) << page.toStdString();
        // The links are taken from the raw markup, where the href values stand, and not from the
        // text the browser shows.
        QFile file(QStringLiteral(":/help/") + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // Each target is looked up under :/help/, so a link to anything but a built-in page fails
        // here, an outside address included.
        for (const auto& m : kLink.globalMatch(html))
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + m.captured(1)))
                << page.toStdString() << " links to " << m.captured(1).toStdString();
    }
}

TEST(HelpWindow, EscClosesIt)
{
    CHelpWindow window(nullptr);
    // The page must be shown before the key is sent: windowHandle() gives no window until the
    // widget has a native one.
    window.ShowPage(help::kContentsPage);
    ASSERT_TRUE(window.isVisible());
    // The key is meant for the active window, so this one is made active first.
    QApplication::setActiveWindow(&window);
    testing_support::PressWindowKey(window.windowHandle(), Qt::Key_Escape, {});
    EXPECT_FALSE(window.isVisible());
}

TEST(HelpWindow, BackForwardAndContentsRetraceTheWay)
{
    CHelpWindow window(nullptr);
    window.ShowPage(help::kContentsPage);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CurrentTitle(), "Quorin Help");
    QToolButton* back = Button(window, "Back");
    QToolButton* forward = Button(window, "Forward");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(forward, nullptr);
    // The first page shown leaves nothing to go back to.
    EXPECT_FALSE(back->isEnabled());

    // A link followed, as a click on "Reading the charts" does.
    window.Browser()->setSource(QUrl(QStringLiteral("charts.html")));
    EXPECT_EQ(window.CurrentPage(), "charts.html");
    EXPECT_EQ(window.CurrentTitle(), "Reading the charts");
    EXPECT_TRUE(back->isEnabled());
    // With index and charts in the history, Back goes to the index and so makes Forward available;
    // Forward then leads to the charts again.
    back->click();
    EXPECT_EQ(window.CurrentPage(), "index.html");
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(window.CurrentPage(), "charts.html");
    // Pressed while the charts are in front, so the index below can only come from this button.
    Button(window, "Contents")->click();
    EXPECT_EQ(window.CurrentPage(), "index.html");
}

// The shipped pages say what a site may set, line by line where it counts.
TEST(HelpWindow, ThePagesCarryTheReferenceASiteNeeds)
{
    // The phrases are matched with their case, so rewording a page may call for a change in this
    // table.
    CHelpWindow window(nullptr);
    const struct {
        const char* page;
        QStringList phrases;
    } cases[] = {
        {"options.html", {"OOCLOG", "OOCNOTE=[", "AUTOQUERY=[", "SGENTER=TAB", "DELETEMANYSGS", "FOLDER=", "LAYOUT="}},
        {"scopetab.html", {"SMTP server", "host:port", "Node ID", "DISABLED"}},
        {"attfile.html", {"example.att", "first 17 characters", "new column"}},
        {"gages.html", {"Input Options", "QUORIN_COM", "FILEDATA.TXT"}},
        {"passwords.html", {"maintenance password", "System Administrator"}},
        {"index.html", {"Open an existing Part File", "Create a New Part File", "Print", "hold Ctrl and click"}},
        {"entry.html", {"opens in New mode", "reads Save ->", "browse mode, showing the newest stored subgroup"}},
        {"charts.html", {"histogram page", "always blue", "User-defined Query"}},
        {"setup.html", {"User-defined Query", "OK keeps the condition but loads nothing yet", "HEADR",
                        "All Done (Save)", "Quorin ships no such files"}},
    };
    for (const auto& c : cases) {
        window.ShowPage(QString::fromLatin1(c.page));
        // The plain text is what a reader sees: tags inside a phrase drop out and entities are
        // resolved, so "reads Save ->" matches even if the markup writes the arrow as an entity.
        const QString text = window.Browser()->toPlainText();
        for (const QString& phrase : c.phrases)
            EXPECT_TRUE(text.contains(phrase)) << c.page << ": " << phrase.toStdString();
    }
}

} // namespace
