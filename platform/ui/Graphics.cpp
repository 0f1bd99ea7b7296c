/*
 * Converts colours between TColor numbers, QColor and text, and fonts between TFont and QFont. One
 * name table serves both text directions, so a named colour written by ColorToString reads back as
 * the same number. System colours are looked up in the application's palette at each conversion,
 * so a QColor made earlier keeps the old shade when the palette changes.
 */
#include "platform/ui/Graphics.h"

#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QPalette>

#include <array>
#include <utility>

namespace {

struct TColorName {
  TColor Color;
  const char *Name;
};

// The size must equal the number of rows, as a spare entry would hold a null name. Both lookups
// take the first match.
constexpr std::array<TColorName, 47> ColorNames{{
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"}, {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"}, {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"}, {clInfoBk, "clInfoBk"}, {clNone, "clNone"}, {clDefault, "clDefault"},
}};

// Sets AGroup on every path, so the caller may pass it uninitialised. Only index 0x11 (clGrayText)
// needs the Disabled group.
QPalette::ColorRole SystemRole(unsigned AIndex, QPalette::ColorGroup &AGroup) {
  AGroup = QPalette::Active;
  switch (AIndex) {
  case 0x05: return QPalette::Base;
  case 0x06: return QPalette::Shadow;
  case 0x08: case 0x07: return QPalette::Text;
  case 0x0D: return QPalette::Highlight;
  case 0x0E: return QPalette::HighlightedText;
  case 0x10: return QPalette::Dark;
  case 0x11: AGroup = QPalette::Disabled; return QPalette::Text;
  case 0x12: return QPalette::ButtonText;
  case 0x14: return QPalette::Light;
  case 0x15: return QPalette::Shadow;
  case 0x16: return QPalette::Midlight;
  case 0x17: return QPalette::ToolTipText;
  case 0x18: return QPalette::ToolTipBase;
  case 0x02: return QPalette::Highlight;
  case 0x09: return QPalette::HighlightedText;
  default: return QPalette::Window; // faces, borders, menus, work spaces
  }
}

} // namespace

QColor ColorToQColor(TColor AColor) {
  // The markers go first: their high bytes are not 0xFF, so the last line would turn clNone into
  // white and clDefault into black.
  if (AColor == clNone || AColor == clDefault)
    return QColor();
  if ((AColor & 0xFF000000u) == clSystemColor) {
    QPalette::ColorGroup Group;
    // This stays a statement of its own, because Group has no value until SystemRole has run.
    const QPalette::ColorRole Role = SystemRole(AColor & 0xFFu, Group);
    return QApplication::palette().color(Group, Role);
  }
  // Red is the lowest byte: clSkyBlue, 0xF0CAA6, gives red 166, green 202 and blue 240.
  return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

// Alpha is dropped, and an invalid QColor gives 0 (clBlack), so clNone and clDefault do not
// survive a trip through QColor.
TColor QColorToColor(const QColor &AColor) {
  return TColor(AColor.red()) | (TColor(AColor.green()) << 8) | (TColor(AColor.blue()) << 16);
}

QString ColorToString(TColor AColor) {
  for (const TColorName &N : ColorNames)
    if (N.Color == AColor)
      return QString::fromLatin1(N.Name);
  return QStringLiteral("$%1").arg(AColor, 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString &AText) {
  const QString T = AText.trimmed();
  // Names are tried before numbers, on the trimmed text.
  for (const TColorName &N : ColorNames)
    if (T.compare(QLatin1String(N.Name), Qt::CaseInsensitive) == 0)
      return N.Color;
  bool Ok = false;
  TColor C = 0;
  // A decimal is read as 64 bits and cut to 32, so the signed form of a system colour works:
  // -16777211 becomes 0xFF000005, clWindow. Empty text leaves Ok false and ends in the error.
  if (T.startsWith(QLatin1Char('$')))
    C = T.mid(1).toUInt(&Ok, 16);
  else if (!T.isEmpty())
    C = TColor(T.toLongLong(&Ok));
  if (!Ok)
    ConvertError(TConvertKind::Colour, AText);
  return C;
}

QFont TFont::ToQFont() const {
  QFont F(Name);
  // A size of zero or less leaves Qt's default size in place.
  if (Size > 0)
    F.setPointSize(Size);
  F.setBold(Style & fsBold);
  F.setItalic(Style & fsItalic);
  F.setUnderline(Style & fsUnderline);
  F.setStrikeOut(Style & fsStrikeOut);
  return F;
}

TFont TFont::FromQFont(const QFont &AFont, TColor AColor) {
  TFont F;
  F.Name = AFont.family();
  // pointSize() is -1 for a font sized in pixels; such a font gets 8 points.
  F.Size = AFont.pointSize() > 0 ? AFont.pointSize() : 8;
  F.Style = (AFont.bold() ? fsBold : 0u) | (AFont.italic() ? fsItalic : 0u) |
            (AFont.underline() ? fsUnderline : 0u) | (AFont.strikeOut() ? fsStrikeOut : 0u);
  F.Color = AColor;
  return F;
}
