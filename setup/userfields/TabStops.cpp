#include "setup/userfields/TabStops.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace setup {
namespace {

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
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QFontMetrics dialogFont(widget && widget->parentWidget() ? widget->parentWidget()->font()
                                                                       : QApplication::font());
        const qreal unit = dialogFont.averageCharWidth() / 4.0;
        QList<qreal> stops;
        for (int units : m_Units)
            stops << units * unit;
        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        textOption.setTabArray(stops);
        textOption.setWrapMode(QTextOption::NoWrap);
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        painter->drawText(textRect, text, textOption);
        painter->restore();
    }

private:
    QList<int> m_Units;
};

} // namespace

void SetTabStops(QListWidget* list, const QList<int>& dialogUnits)
{
    list->setItemDelegate(new TabStopDelegate(dialogUnits, list));
}

} // namespace setup
