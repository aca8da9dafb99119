#pragma once
// Where the attribute pad puts its description buttons. The pad's text is
// read line by line: empty lines are skipped, a line beginning ";" is a
// comment, a line beginning "-" starts a new column, and every other line
// is one button labelled with its first 17 characters (whole characters: a
// character beyond the Basic Multilingual Plane is never cut in half).
// Columns stand side by side, each as wide as its widest label; rows are 27
// pixels apart. At most 499 buttons and 9 columns are laid out: label lines
// beyond the 499th are passed over, column breaks beyond the 8th too.
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace attributepad {

inline constexpr int kFirstButtonId = 11000;
inline constexpr int kLabelLength = 17;
inline constexpr int kLineLength = 99;
inline constexpr int kMaxButtons = 499;
inline constexpr int kMaxColumns = 9;
inline const QString kNoButtonsLabel = QStringLiteral("? No Buttons Defined ?");

struct PadButton {
    QString label;
    QRect rect; // in the pad's client coordinates
    int id = 0;
};

struct PadLayout {
    QList<PadButton> buttons;
    // Buttons made from label lines; 0 when only the stand-in stands.
    int descriptions = 0;
    // The pad window's new size.
    QSize windowSize;
};

// Lays out `lines`, measuring each label with `labelWidth`.
PadLayout LayOutButtons(const QStringList& lines, const std::function<int(const QString&)>& labelWidth);

// Where the pad's top-left corner goes beside the view's frame: right of it
// when the client area has more room there than the pad is wide, else left
// of it, else the client area's top-left corner. Screen coordinates.
QPoint DockPosition(const QRect& pad, const QRect& frame, const QRect& client);

} // namespace attributepad
