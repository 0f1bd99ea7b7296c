#pragma once
// Colours and fonts as the forms, the settings files and the grids keep them.
//
// TColor is 0x00BBGGRR for a plain colour; a system colour has the high byte 0xFF and the
// Windows colour index in the low byte (clWindow = 0xFF000005) and follows the
// application's palette; clNone and clDefault are markers, not colours. The text form of
// a colour is its constant's name ("clWindow", "clRed") or "$" and eight hexadecimal
// digits ("$00FFE9D2"); StringToColor also reads a plain decimal number.
//
// TFont is a control's font with its colour (a QFont has none): name, size in points,
// style bits and colour.
#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

using TColor = std::uint32_t;

// Alignment of texts in controls, cells and fields (TField::Alignment holds the same values).
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                 clMedGray = 0xA4A0A0;
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clScrollBar = 0xFF000000, clBackground = 0xFF000001, clActiveCaption = 0xFF000002,
                 clInactiveCaption = 0xFF000003, clMenu = 0xFF000004, clWindow = 0xFF000005,
                 clWindowFrame = 0xFF000006, clMenuText = 0xFF000007, clWindowText = 0xFF000008,
                 clCaptionText = 0xFF000009, clActiveBorder = 0xFF00000A, clInactiveBorder = 0xFF00000B,
                 clAppWorkSpace = 0xFF00000C, clHighlight = 0xFF00000D, clHighlightText = 0xFF00000E,
                 clBtnFace = 0xFF00000F, clBtnShadow = 0xFF000010, clGrayText = 0xFF000011,
                 clBtnText = 0xFF000012, clInactiveCaptionText = 0xFF000013, clBtnHighlight = 0xFF000014,
                 cl3DDkShadow = 0xFF000015, cl3DLight = 0xFF000016, clInfoText = 0xFF000017,
                 clInfoBk = 0xFF000018;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// The colour on screen (system colours from the application's palette); an invalid
// QColor for clNone and clDefault.
QColor ColorToQColor(TColor AColor);
// The plain colour of a QColor (0x00BBGGRR).
TColor QColorToColor(const QColor &AColor);
// "clWindow", "clRed" ... or "$00BBGGRR".
QString ColorToString(TColor AColor);
// Reads a name (letter case ignored), "$" with hexadecimal digits or a decimal number;
// raises EConvertError for any other text.
TColor StringToColor(const QString &AText);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TFont {
  QString Name = QStringLiteral("MS Sans Serif");
  int Size = 8; // points
  TFontStyles Style = 0;
  TColor Color = clWindowText;

  QFont ToQFont() const;
  // Name, size and style of AFont, with the colour given.
  static TFont FromQFont(const QFont &AFont, TColor AColor = clWindowText);
  bool operator==(const TFont &) const = default;
};
