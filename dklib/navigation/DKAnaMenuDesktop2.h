#pragma once
// The desktop of main-menu icons: the arithmetic the desktop and its icons use, kept as
// plain functions so that it is the same for the desktop and for its checks. The grid has
// a margin of 20 pixels; its columns (rows) are round((width - 40) / (icon size + 10)) with
// halves rounded to the even neighbour, and the gap between them spreads the rest evenly.
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace DKAnaMenuDesktop2U {

// Rounding to the nearest integer, halves to the even neighbour.
int YuvarlaCift(double AValue);

// Columns (rows) of a desktop side for an icon side; 0 when the desktop is narrower.
int HucreSayisi(int ADesktop, int AItem);
// The gap between columns (rows): PayWidth, PayHeight; 0 when there is no column.
int Pay(int ADesktop, int AItem);
// A coordinate snapped to the grid: cell = gap + icon side, cell x round(x / cell) + 20,
// never less than 20; without a column every icon stands at 20.
int Yasla(int AValue, int ADesktop, int AItem);
// An icon rectangle kept inside the desktop along the chosen axes: a negative left (top)
// becomes 0, one reaching past the right (bottom) edge is moved back onto it.
QRect SinirIcinde(const QRect &AItem, const QSize &ADesktop, bool ALeft, bool ATop);
// The place test: the new rectangle lies wholly in the client area and, on the icon's own
// desktop, overlaps none of the other icons.
bool YerUygun(const QRect &ANew, const QRect &AClient, const QList<QRect> &AOthers, bool AOwnParent);

// The desktop's upper-case form of type-to-find: a-z to A-Z, i and İ to İ, ı and I to I,
// ç ö ü ğ ş to Ç Ö Ü Ğ Ş, the apostrophe to the character 0; every other character stays.
QString BuyukHarf(const QString &AText);
// The icon to focus for a search text among the captions (only visible ones take part):
// a positive whole number first looks for a caption beginning with it; then (or else) the
// first caption containing it in the upper-case form. -1 when none.
int YaziIleBul(const QStringList &ACaptions, const QList<bool> &AVisible, const QString &AFilter);

// The text typed so far: a pause of more than 999 ms starts a new one; Backspace deletes
// the last character.
struct TYaziArama {
  QString Filter;
  std::int64_t LastTime = 0;
  bool Started = false;
  void Tus(QChar AKey, std::int64_t ANow);
};

// The background's size: the desktop's in stretch mode; in proportional mode the largest
// size of the picture's proportions that fits (0 by 0 for a desktop or picture of no size).
QSize ArkaPlanBoyutu(const QSize &APicture, const QSize &ADesktop, bool AProportional);

// Caption lines of an icon: the smallest n from 1 for which the icon's width is greater
// than caption width / n + 10 (an icon of 10 pixels or less gives as many lines as the
// caption has pixels, at least 1).
int SatirSayisi(int AItemWidth, int ACaptionWidth);

// A caption's first "&" removed.
QString IsaretKaldir(const QString &ACaption);

} // namespace DKAnaMenuDesktop2U
