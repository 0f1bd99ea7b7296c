#pragma once
// The splash picture of the hotel program, drawn in code: 750 x 637, transparent outside
// the rounded card, and the two text lines over it. The build prepares the picture once as
// the splash window draws it, and the band of its lines as this machine's fonts draw it
// (the resources made by SplashUHazirla.cpp from this unit), so that the program neither
// draws nor converts them when it starts. Qt Gui and fontconfig only: the build step links
// nothing else.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

namespace SplashResim {

constexpr int Genislik = 750;
constexpr int Yukseklik = 637;

// The picture in straight alpha.
QImage Ciz();
// Straight alpha to premultiplied through the table t[i][j] = i * j div 255.
QImage AlfaCarp(const QImage &AImage);
// The picture as the splash window draws it: drawn, held premultiplied as a pixmap holds
// a picture with alpha, then put through AlfaCarp.
QImage Hazirla();

// The two text lines on a transparent picture of ASize: the name in Tahoma 24 bold and the
// version in Tahoma 12, each centred, drawn in black 2 pixels to the right and below, then
// in white.
QImage YaziResmi(const QSize &ASize, const QString &AName, const QString &AVersion);
// The band of YaziResmi that holds ink (Alan, in the picture's coordinates) and that part
// of it (Resim): outside the band YaziResmi is transparent. Text drawn on a picture, so it
// may be made on any thread once the application exists.
struct TYazi {
  QRect Alan;
  QImage Resim;
};
TYazi YaziBandi(const QSize &ASize, const QString &AName, const QString &AVersion);
// What the band's pixels depend on besides its texts, as this process would draw them now:
// the Qt version, the pictures' resolution and the screens' scale, and for each line's font
// the face the system's font configuration gives for it (its file, with the file's size and
// time) and the rendering settings it gives with it; a digest, equal only where the band
// drawn now is the band drawn then. The font configuration must be loaded (the call reads
// it otherwise).
QByteArray YaziKimligi();
// The record of a band drawn with AName and AVersion over AAlan (an empty rectangle when
// no band was drawn), one item to a line: the name, the version, the rectangle and
// YaziKimligi; a multiple of four bytes long, so that the resources beside it keep their
// rows aligned in the program's data whatever order the resource compiler gives them.
QByteArray YaziKaydi(const QString &AName, const QString &AVersion, const QRect &AAlan);
// The rectangle of the band that AKayit records, when it was drawn with AName and AVersion
// as this process would draw it now (its YaziKimligi is the same) inside the picture; an
// empty rectangle otherwise.
QRect KayitliYaziAlani(const QByteArray &AKayit, const QString &AName, const QString &AVersion);

} // namespace SplashResim
