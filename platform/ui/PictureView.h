#pragma once
// A view that hands its picture to other programs as a drawing too: Edit >
// Copy puts the SVG it gives beside the image of its window.
#include <QByteArray>

class CPictureView {
public:
    virtual ~CPictureView() = default;
    // The view's whole picture at its window's size as SVG; empty when it
    // could not be drawn.
    virtual QByteArray SvgPicture() = 0;
};
