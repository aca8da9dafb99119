// A dialog too large for its room scrolls its controls while its OK and
// Cancel stay whole in view; one that fits is left alone.
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ScreenFit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// `rows` line edits above (vertical) or beside (horizontal) OK and Cancel.
struct Dialog {
    QDialog dialog;
    QList<QLineEdit*> edits;

    Dialog(int rows, Qt::Orientation buttonsSide)
    {
        auto* layout = new QBoxLayout(buttonsSide == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
                                      &dialog);
        auto* fields = new QVBoxLayout;
        for (int i = 0; i < rows; ++i) {
            edits << new QLineEdit(QString("field %1").arg(i));
            edits.last()->setMinimumWidth(buttonsSide == Qt::Vertical ? 200 : 900);
            fields->addWidget(edits.last());
        }
        layout->addLayout(fields);
        auto* buttons = new QBoxLayout(buttonsSide == Qt::Vertical ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        for (int id : {kIdOk, kIdCancel}) {
            auto* button = new QPushButton(id == kIdOk ? "OK" : "Cancel");
            button->setObjectName(ControlName(id));
            buttons->addWidget(button);
        }
        layout->addLayout(buttons);
        dialog.adjustSize();
    }

    // Fitted to `room` and shown: within it, OK and Cancel whole in view.
    void ExpectFitsWithItsButtons(const QSize& room)
    {
        FitWithin(&dialog, room);
        dialog.show();
        EXPECT_LE(dialog.width(), room.width());
        EXPECT_LE(dialog.height(), room.height());
        EXPECT_TRUE(ButtonWholeInView(kIdOk));
        EXPECT_TRUE(ButtonWholeInView(kIdCancel));
    }

    // Shown, with its button whole inside the dialog and not clipped.
    bool ButtonWholeInView(int id)
    {
        auto* button = Control<QPushButton>(&dialog, id);
        return button && button->isVisible() && button->visibleRegion().boundingRect() == button->rect()
               && dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size()));
    }
};

TEST(ScreenFitTest, ATallDialogScrollsItsFieldsAboveItsButtons)
{
    Dialog d(40, Qt::Vertical);
    ASSERT_GT(d.dialog.minimumSizeHint().height(), 400);
    d.ExpectFitsWithItsButtons(QSize(500, 400));
    // The last field is reached by scrolling, and keeps its text.
    auto* scroll = d.dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(d.edits.last()->visibleRegion().isEmpty());
    scroll->ensureWidgetVisible(d.edits.last());
    EXPECT_FALSE(d.edits.last()->visibleRegion().isEmpty());
    EXPECT_EQ(d.edits.last()->text(), "field 39");
    // Fitting again changes nothing more.
    FitWithin(&d.dialog, QSize(500, 400));
    EXPECT_EQ(d.dialog.findChildren<QScrollArea*>().size(), 1);
}

TEST(ScreenFitTest, AWideDialogKeepsItsButtonColumnAtTheRight)
{
    Dialog d(3, Qt::Horizontal);
    ASSERT_GT(d.dialog.minimumSizeHint().width(), 600);
    d.ExpectFitsWithItsButtons(QSize(600, 400));
}

TEST(ScreenFitTest, ADialogThatFitsIsLeftAsItIs)
{
    Dialog d(3, Qt::Vertical);
    const QSize before = d.dialog.size();
    FitWithin(&d.dialog, QSize(800, 600));
    EXPECT_EQ(d.dialog.size(), before);
    EXPECT_EQ(d.dialog.findChild<QScrollArea*>(), nullptr);
}

// A button box counts as the buttons too.
TEST(ScreenFitTest, AButtonBoxStaysInView)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    for (int i = 0; i < 40; ++i)
        layout->addWidget(new QLineEdit);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(box);
    dialog.adjustSize();
    FitWithin(&dialog, QSize(400, 300));
    dialog.show();
    EXPECT_LE(dialog.height(), 300);
    EXPECT_EQ(box->visibleRegion().boundingRect(), box->rect());
}

} // namespace
