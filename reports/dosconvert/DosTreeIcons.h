#pragma once
// The six images of the DOS conversion's selection tree, 36 by 15 pixels:
// a part number closed and open, a variable and an attribute
// characteristic, each plain and selected.
#include <QIcon>
#include <QPixmap>
#include <QSize>

enum DosTreeImage : int {
    kPartClosedImage = 0,
    kPartOpenImage = 1,
    kVariableImage = 2,
    kVariableSelectedImage = 3,
    kAttributeImage = 4,
    kAttributeSelectedImage = 5,
};

inline constexpr QSize kDosTreeImageSize{36, 15};

// Image `image` drawn for a screen of `scale` device pixels per pixel.
QPixmap DosTreeImagePixmap(int image, qreal scale);

// The icon of a tree item: image `normal`, and `selected` while the item
// is selected, at the scale of every screen.
QIcon DosTreeIcon(int normal, int selected);
