#pragma once
// The arithmetic of the chart's own scroll bar: positions 0..max stand for
// the first shown subgroup, 1..N - W + 1.
namespace chartview {

// The scroll codes of the chart's scroll bar, as the window system numbers them.
enum ScrollCode {
    SB_LINELEFT = 0,
    SB_LINERIGHT = 1,
    SB_PAGELEFT = 2,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_ENDSCROLL = 8,
};

// The bar's new position for `code`, from `pos` (or the thumb's `track`);
// `pos` itself for codes that do not move it. Not yet kept within 0..max.
int ScrolledPosition(int code, int pos, int track, int n, int w, int max);
// The first shown subgroup at bar position `pos`.
int FirstShownAt(int pos, int n, int w, int max);
// The bar position that shows `first` first.
int PositionFor(int first, int n, int w, int max);

} // namespace chartview
