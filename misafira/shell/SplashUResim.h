#pragma once
// The splash picture of the hotel program, drawn in code: 750 x 637, transparent outside
// the rounded card. The build prepares it once as the splash window draws it (the
// resource made by SplashUHazirla.cpp from this unit), so that the program neither draws
// nor converts it when it starts. Qt Gui only: the build step links nothing else.
#include <QImage>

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

} // namespace SplashResim
