/*
 * Draws the lines of a list box as columns at given tab stops. SetTabStops installs a delegate
 * that keeps the stops in dialog units; painting and size hints both turn them into pixels through
 * StopsFor, so the width reported for a line fits the way it is drawn. Nothing is cached: each
 * call measures all rows again, so the stops follow changes of the list's texts and fonts.
 */
#include "setup/userfields/TabStops.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace setup {
namespace {

// The stops in pixels: each at its dialog units, or further right where the
// column before it needs the room: its widest text and a character's gap.
QList<qreal> StopsFor(const QListWidget* list, const QList<int>& dialogUnits, const QFontMetricsF& text)
{
    // Dialog units come from the parent's font, while the column texts are measured in the font
    // passed in; the two may differ.
    const QFontMetrics dialogFont(list->parentWidget() ? list->parentWidget()->font() : QApplication::font());
    const qreal unit = dialogFont.averageCharWidth() / 4.0;
    QList<qreal> widths(dialogUnits.size(), 0.0);
    for (int row = 0; row < list->count(); ++row) {
        const QStringList columns = list->item(row)->text().split(u'\t');
        // A line may have more columns than there are stops. Text after the last stop pushes no
        // other column, so it is not measured.
        for (int k = 0; k < columns.size() && k < widths.size(); ++k)
            widths[k] = std::max(widths[k], text.horizontalAdvance(columns[k]));
    }
    const qreal gap = text.averageCharWidth();
    QList<qreal> stops;
    qreal start = 0;
    for (int k = 0; k < dialogUnits.size(); ++k) {
        // With units 74 and 94, a dialog character 8 pixels wide, a gap of 7 and columns 160 and
        // 10 wide, the first stop is max(148, 167) = 167 and the second max(188, 167 + 10 + 7) =
        // 188. A column that is empty in all rows adds no gap.
        start = std::max(dialogUnits[k] * unit, start + widths[k] + (widths[k] > 0 ? gap : 0));
        stops << start;
    }
    return stops;
}

// Lets the style draw everything but the text, then draws the text itself with the tab stops set.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(QList<int> dialogUnits, QObject* parent)
        : QStyledItemDelegate(parent), m_Units(std::move(dialogUnits))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // The text is taken out only after initStyleOption has filled it in; left there, the style
        // would draw it a second time without these stops.
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        if (const auto* list = qobject_cast<const QListWidget*>(widget))
            textOption.setTabArray(StopsFor(list, m_Units, QFontMetricsF(item.font)));
        // Keeps a line wider than the view on one row instead of breaking it.
        textOption.setWrapMode(QTextOption::NoWrap);
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        // The view paints other items with the same painter, so the font and pen are put back
        // afterwards.
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        painter->drawText(textRect, text, textOption);
        painter->restore();
    }

    // As wide as the line's last column reaches, so that a narrow list
    // scrolls to it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const auto* list = qobject_cast<const QListWidget*>(option.widget);
        // Without stops there is no last one to measure from, so the standard size has to do.
        if (!list || m_Units.isEmpty())
            return size;
        const QFontMetricsF text(option.font);
        // Everything after the last stop: with five stops, the text from the sixth column on, or
        // nothing if the line has fewer columns.
        const QString last = index.data().toString().section(u'\t', m_Units.size());
        const qreal reach = StopsFor(list, m_Units, text).last() + text.horizontalAdvance(last);
        // Two average characters are left as a margin, and the sum is rounded up so that a
        // fraction of a pixel cuts nothing off.
        size.setWidth(std::max(size.width(), int(std::ceil(reach + 2 * text.averageCharWidth()))));
        return size;
    }

private:
    QList<int> m_Units;
};

} // namespace

void SetTabStops(QListWidget* list, const QList<int>& dialogUnits)
{
    // A view does not own its delegate; making the list the parent ensures the delegate is deleted
    // with it.
    list->setItemDelegate(new TabStopDelegate(dialogUnits, list));
}

} // namespace setup
