// Drawing on cairo with the GDI contract: device contexts, pens, brushes, fonts, bitmaps,
// regions, text output and measurement, raster operations, mapping modes, system colours
// and metrics, and printing to PDF.
//
// A device context draws into one of four targets: the surface of a window (GetDC,
// BeginPaint), a memory bitmap (CreateCompatibleDC + SelectObject), a PDF document
// (printer DCs, qvwin::CreatePdfDC) or an image that is saved as PNG (qvwin::CreateImageDC).
// Shapes are drawn without anti-aliasing, so pixels land where GDI puts them: a filled
// rectangle covers left..right-1 and top..bottom-1, LineTo stops one pixel short of its end.
// Texts are Windows-1252; a font whose face is "Symbol" maps its characters with the
// Adobe Symbol encoding ('a' is alpha). DrawTextUtf8 and GetTextExtentUtf8 take UTF-8.
//
// Not supported: paths (BeginPath), arcs and pies, world transforms, palettes, metafiles.
#pragma once

#include "win/types.h"

// ---- stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// ---- pens
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// ---- brushes
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW 1
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};

// ---- fonts
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

struct LOGFONT {
  LONG lfHeight;  // < 0: character height (em size); > 0: cell height; 0: default
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONTA = LOGFONT;

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

// ---- bitmaps
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

// ---- device-independent bitmaps: rows of 24- or 32-bit pixels (blue, green, red[, 0]),
// each row padded to 4 bytes, bottom row first unless biHeight is negative
#define BI_RGB 0
#define DIB_RGB_COLORS 0

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

// ---- raster operations of BitBlt
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// ---- mixing modes of pens and brushes (SetROP2)
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// ---- background modes, text alignment
#define TRANSPARENT 1
#define OPAQUE 2
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// ---- ExtTextOut options
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// ---- DrawText formats
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000

// ---- DrawEdge
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_FLAT 0x4000

// DrawFrameControl
#define DFC_BUTTON 4
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_FLAT 0x4000

// ---- mapping modes
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// ---- regions
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// ---- GetDeviceCaps
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define TECHNOLOGY 2
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2

// ---- GetObjectType
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// ---- system colours
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHIGHLIGHT 20
#define COLOR_3DHILIGHT 20
#define COLOR_BTNHILIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28

// ---- system metrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72

// ---- printing
struct DOCINFO {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;  // the PDF file to write
  LPCSTR lpszDatatype;
  DWORD fwType;
};
using DOCINFOA = DOCINFO;

// ---- device contexts
QVWIN_API HDC CreateCompatibleDC(HDC hdc);
QVWIN_API BOOL DeleteDC(HDC hdc);
QVWIN_API int SaveDC(HDC hdc);
QVWIN_API BOOL RestoreDC(HDC hdc, int saved);
QVWIN_API int GetDeviceCaps(HDC hdc, int index);
QVWIN_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
QVWIN_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
QVWIN_API COLORREF SetTextColor(HDC hdc, COLORREF colour);
QVWIN_API COLORREF GetTextColor(HDC hdc);
QVWIN_API COLORREF SetBkColor(HDC hdc, COLORREF colour);
QVWIN_API COLORREF GetBkColor(HDC hdc);
QVWIN_API int SetBkMode(HDC hdc, int mode);
QVWIN_API int GetBkMode(HDC hdc);
QVWIN_API int SetROP2(HDC hdc, int mode);
QVWIN_API int GetROP2(HDC hdc);
QVWIN_API UINT SetTextAlign(HDC hdc, UINT align);
QVWIN_API UINT GetTextAlign(HDC hdc);
QVWIN_API COLORREF SetDCBrushColor(HDC hdc, COLORREF colour);
QVWIN_API COLORREF SetDCPenColor(HDC hdc, COLORREF colour);

// ---- coordinates
QVWIN_API int SetMapMode(HDC hdc, int mode);
QVWIN_API int GetMapMode(HDC hdc);
QVWIN_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
QVWIN_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT out);
QVWIN_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
QVWIN_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT out);
QVWIN_API BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
QVWIN_API BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
QVWIN_API BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
QVWIN_API BOOL GetWindowExtEx(HDC hdc, LPSIZE out);
QVWIN_API BOOL GetViewportExtEx(HDC hdc, LPSIZE out);
QVWIN_API BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
QVWIN_API BOOL DPtoLP(HDC hdc, LPPOINT points, int count);

// ---- objects
QVWIN_API HPEN CreatePen(int style, int width, COLORREF colour);
QVWIN_API HPEN CreatePenIndirect(const LOGPEN* pen);
QVWIN_API HBRUSH CreateSolidBrush(COLORREF colour);
QVWIN_API HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
QVWIN_API HBRUSH CreatePatternBrush(HBITMAP bitmap);
QVWIN_API HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
QVWIN_API HFONT CreateFontIndirect(const LOGFONT* font);
QVWIN_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                           DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                           DWORD quality, DWORD pitchAndFamily, LPCSTR face);
QVWIN_API HGDIOBJ GetStockObject(int index);
QVWIN_API BOOL DeleteObject(HGDIOBJ object);
QVWIN_API int GetObject(HGDIOBJ object, int size, LPVOID out);
QVWIN_API DWORD GetObjectType(HGDIOBJ object);

// ---- bitmaps
QVWIN_API HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
QVWIN_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
QVWIN_API BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);
QVWIN_API BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
QVWIN_API BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                          int srcHeight, DWORD rop);
QVWIN_API BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
QVWIN_API BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                              int srcWidth, int srcHeight, UINT transparentColour);
// Rows [start, start + lines) of a bitmap from / to DIB bits (24 or 32 bits per pixel,
// BI_RGB); the number of rows copied, 0 on failure. GetDIBits with null bits fills in the
// header (size, 32 bits per pixel unless a count is given, biSizeImage).
QVWIN_API int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                        UINT usage);
QVWIN_API int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage);
// A bitmap whose pixels the caller writes directly: 32 bits per pixel, BI_RGB, top-down
// (biHeight < 0), each pixel 0x??RRGGBB in a DWORD (the top byte is no colour; GDI drawing
// may set it), rows of 4 × width bytes. *bits gets the
// first pixel of the top row; the memory lives as long as the bitmap. Select it into a memory
// DC to draw on it with GDI calls or to BitBlt from it. Null (and *bits null) for any other
// format, a bottom-up height, a size beyond 32767 or a file-mapping section.
QVWIN_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                   DWORD offset);
// Draws DIB bits, scaled, with a raster operation; the number of rows drawn.
QVWIN_API int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                            int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
QVWIN_API COLORREF GetPixel(HDC hdc, int x, int y);
QVWIN_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);

// ---- shapes
QVWIN_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
QVWIN_API BOOL LineTo(HDC hdc, int x, int y);
QVWIN_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out);
QVWIN_API BOOL Polyline(HDC hdc, const POINT* points, int count);
QVWIN_API BOOL Polygon(HDC hdc, const POINT* points, int count);
QVWIN_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
QVWIN_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
QVWIN_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
QVWIN_API int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
QVWIN_API int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
QVWIN_API BOOL InvertRect(HDC hdc, const RECT* rect);
QVWIN_API BOOL DrawFocusRect(HDC hdc, const RECT* rect);
QVWIN_API BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
QVWIN_API BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state);
// Icons (LoadIcon's resource numbers): the icon's picture scaled to width by height (0:
// SM_CXICON, SM_CYICON) at (x, y), over what is there where it is transparent. FALSE for a
// handle without a picture.
#define DI_NORMAL 0x0003
QVWIN_API BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker,
                          UINT flags);
QVWIN_API BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// ---- text
QVWIN_API BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length);
QVWIN_API BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                          const INT* dx);
QVWIN_API BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, LPSIZE size);
// UTF-8 text (length in bytes, -1: up to the terminating zero), drawn as TextOut draws and
// measured as GetTextExtentPoint32 measures. A character the selected font lacks is drawn
// in a face that has it; a malformed sequence is drawn as U+FFFD.
QVWIN_API BOOL DrawTextUtf8(HDC hdc, int x, int y, LPCSTR text, int length);
QVWIN_API BOOL GetTextExtentUtf8(HDC hdc, LPCSTR text, int length, LPSIZE size);
// The number of characters of UTF-8 text that neither the selected font nor any other
// face can draw (they show as the font's missing-glyph box); -1 for a bad hdc.
QVWIN_API int CountMissingGlyphsUtf8(HDC hdc, LPCSTR text, int length);
QVWIN_API BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
QVWIN_API int GetTextFace(HDC hdc, int size, LPSTR face);
// Returns the height of the text drawn (or measured with DT_CALCRECT); 0 on failure.
QVWIN_API int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);

// ---- regions and clipping
QVWIN_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
QVWIN_API HRGN CreateRectRgnIndirect(const RECT* rect);
QVWIN_API BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
QVWIN_API int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
QVWIN_API int OffsetRgn(HRGN region, int dx, int dy);
QVWIN_API int GetRgnBox(HRGN region, LPRECT rect);
QVWIN_API BOOL PtInRegion(HRGN region, int x, int y);
QVWIN_API BOOL RectInRegion(HRGN region, const RECT* rect);
QVWIN_API BOOL EqualRgn(HRGN a, HRGN b);
QVWIN_API BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
// CreatePolygonRgn: the pixels whose centres lie inside the closed polygon (fill mode
// ALTERNATE: inside where a ray crosses the outline an odd number of times; WINDING: where
// the outline winds around the centre). The right and bottom outline is outside, as for
// rectangles. Null for fewer than 3 points or an unknown mode.
#define ALTERNATE 1
#define WINDING 2
QVWIN_API HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// PaintRgn: fills the region with the brush selected into the device context.
QVWIN_API BOOL PaintRgn(HDC hdc, HRGN region);
QVWIN_API int SelectClipRgn(HDC hdc, HRGN region);
QVWIN_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
QVWIN_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
QVWIN_API int GetClipBox(HDC hdc, LPRECT rect);
QVWIN_API int GetClipRgn(HDC hdc, HRGN region);
QVWIN_API BOOL PtVisible(HDC hdc, int x, int y);

// ---- rectangles
QVWIN_API BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
QVWIN_API BOOL SetRectEmpty(LPRECT rect);
QVWIN_API BOOL CopyRect(LPRECT dst, const RECT* src);
QVWIN_API BOOL IsRectEmpty(const RECT* rect);
QVWIN_API BOOL PtInRect(const RECT* rect, POINT pt);
QVWIN_API BOOL OffsetRect(LPRECT rect, int dx, int dy);
QVWIN_API BOOL InflateRect(LPRECT rect, int dx, int dy);
QVWIN_API BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
QVWIN_API BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
QVWIN_API BOOL EqualRect(const RECT* a, const RECT* b);
QVWIN_API BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);

// ---- system colours and metrics
QVWIN_API COLORREF GetSysColor(int index);

// ---- CreateMappedBitmap: a bitmap resource with colours replaced; without a map, the
// classic button colours become the system's: black COLOR_BTNTEXT, dark grey (128)
// COLOR_BTNSHADOW, grey (192) COLOR_BTNFACE, white COLOR_BTNHIGHLIGHT. Null when the
// resource does not load.
struct COLORMAP {
  COLORREF from;
  COLORREF to;
};
using LPCOLORMAP = COLORMAP*;
QVWIN_API HBITMAP CreateMappedBitmap(HINSTANCE instance, INT_PTR id, UINT flags, LPCOLORMAP map, int count);
QVWIN_API HBRUSH GetSysColorBrush(int index);
QVWIN_API int GetSystemMetrics(int index);

// ---- printing to a PDF device context (qvwin::CreatePdfDC makes one)
QVWIN_API int StartDoc(HDC hdc, const DOCINFO* info);
// ResetDC: a PDF device context takes the orientation and paper of mode for the pages it
// starts from now on (HORZRES, VERTRES and the sizes change with it). Other device contexts
// are left as they are. Returned: hdc, or null for a dead context or no mode.
QVWIN_API HDC ResetDC(HDC hdc, const struct DEVMODE* mode);
QVWIN_API int EndDoc(HDC hdc);
QVWIN_API int AbortDoc(HDC hdc);
QVWIN_API int StartPage(HDC hdc);
QVWIN_API int EndPage(HDC hdc);

// number * numerator / denominator, rounded half away from zero; -1 when denominator is 0.
inline int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long p = static_cast<long long>(number) * numerator;
  long long d = denominator;
  if (d < 0) { p = -p; d = -d; }
  return static_cast<int>(p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d));
}
