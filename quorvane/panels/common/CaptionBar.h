// The caption bar that windows with a frame of their own draw (the sky window, the
// navigation pad): a gradient from the caption colour to the gradient colour, the caption
// buttons and the window text.
#ifndef QVPANELS_CAPTIONBAR_H
#define QVPANELS_CAPTIONBAR_H

#include <functional>

#include "mfc/CDC.h"
#include "mfc/CWnd.h"

namespace QVGUI {

// ComposeCaptionBar: draws hwnd's caption bar (bar: its rectangle in window coordinates)
// into dc, whose origin is the bar's top-left corner. With gradient, the caption colour at
// the left turns in 64 bands into the gradient colour, which fills the right sixth; then
// the window icon in the space the frame keeps for it (qvwin::CaptionIcon: the window's,
// else its class's or its owner's), the caption buttons of the frame (close; maximise or
// restore; minimise or restore) and the window text in font (the GUI font when null), vertically centred, cut with an
// ellipsis. active chooses the active or the inactive colours.
void ComposeCaptionBar(CDC& dc, HWND hwnd, const RECT& bar, bool active, bool gradient, HFONT font);

// PaintCaptionBar: copies the caption bitmap onto wnd's caption and lets the default
// handling paint the rest of the frame. *bitmap (made at the bar's size when null, then
// composed by compose) is kept for the next paint; with bitmap null a bitmap is made,
// composed and freed each time. Nothing but the default painting when the frame has no
// caption.
void PaintCaptionBar(CWnd& wnd, HBITMAP* bitmap, const std::function<void(CDC&, const RECT& bar)>& compose);

}  // namespace QVGUI

#endif  // QVPANELS_CAPTIONBAR_H
