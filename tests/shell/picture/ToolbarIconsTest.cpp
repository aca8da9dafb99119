// The toolbar buttons show the desktop theme's icons for the common
// commands and drawn pictures for the program's own; letters never.
#include "shell/MenuTables.h"
#include "shell/ToolbarIcons.h"
#include "tests/shell/windows/WindowsFixture.h"

#include <QToolBar>

namespace {

QImage Look(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 15)).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool Blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

QList<int> AllButtons()
{
    QList<int> ids;
    for (const QList<int>* set : {&shell::MainButtonSet(), &shell::VariableButtonSet(), &shell::AttributeButtonSet(),
                                  &shell::WindowButtonSet(), &shell::SubgroupButtonSet()})
        for (int id : *set)
            if (id && !ids.contains(id))
                ids << id;
    return ids;
}

class ToolbarIconsTest : public WindowsFixture {};

TEST_F(ToolbarIconsTest, EveryButtonHasAPictureRatherThanLetters)
{
    for (int id : AllButtons()) {
        const QImage look = Look(shell::ToolbarIcon(id));
        EXPECT_FALSE(Blank(look)) << id;
        EXPECT_NE(look, Look(shell::LetterIcon(id))) << id;
    }
}

TEST_F(ToolbarIconsTest, TheCommonCommandsComeFromTheIconTheme)
{
    const QList<std::pair<int, QString>> themed = {
        {32794, "document-new"}, {57601, "document-open"}, {57609, "document-print-preview"},
        {32835, "image-x-generic"}, {32800, "go-first"},
        {32802, "go-previous"},  {32803, "go-next"},       {32801, "go-last"}, {32808, "document-save"}};
    for (const auto& [id, name] : themed)
        EXPECT_EQ(shell::ToolbarIcon(id).name(), name) << id;
}

// The help button reads "?" whatever the theme: white strokes on a blue
// disc, the hook above and its dot below with a gap between them.
TEST_F(ToolbarIconsTest, TheHelpButtonShowsAQuestionMark)
{
    QAction* help = nullptr;
    for (QAction* action : m_Frame.m_wndToolBar->actions())
        if (action->data().toInt() == 57669)
            help = action;
    ASSERT_NE(help, nullptr);
    const QImage look = Look(help->icon());
    int blue = 0;
    QList<int> whiteRows;
    QRect white;
    for (int y = 0; y < look.height(); ++y)
        for (int x = 0; x < look.width(); ++x) {
            const QColor c = QColor::fromRgba(look.pixel(x, y));
            if (c.alpha() > 200 && c.blue() > 150 && c.red() < 90)
                ++blue;
            if (c.alpha() > 200 && c.red() > 200 && c.green() > 200 && c.blue() > 200) {
                white |= QRect(x, y, 1, 1);
                if (!whiteRows.contains(y))
                    whiteRows << y;
            }
        }
    EXPECT_GT(blue, 60);
    ASSERT_FALSE(white.isEmpty());
    EXPECT_GE(white.height(), 8);
    EXPECT_LE(white.width(), 8);
    EXPECT_NEAR(white.center().x(), 7.5, 2.5);
    // The rows between hook and dot hold no white.
    EXPECT_LT(whiteRows.size(), white.height());
}

// The bars of a chart window in front, as the user sees them.
TEST_F(ToolbarIconsTest, TheFramesBarsShowThePictures)
{
    OpenChart(NewDoc());
    Settle();
    for (QToolBar* bar : {m_Frame.m_wndToolBar, m_Frame.m_wndWindowBar, m_Frame.m_wndSubgroupBar}) {
        ASSERT_FALSE(bar->actions().isEmpty());
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const int id = action->data().toInt();
            EXPECT_NE(Look(action->icon()), Look(shell::LetterIcon(id))) << id;
        }
    }
}

} // namespace
