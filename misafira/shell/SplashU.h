#pragma once
// TSplashF: the start-up picture of the hotel program. A borderless, screen-centred window
// shows the picture Image1 (750 x 637, with alpha) over the desktop; a second borderless,
// top-most window carries the program name and the version: the band of the picture its two
// lines (and their shadows) reach, at its place over the picture, drawn over the picture's
// own pixels there (so that a desktop that composes no see-through windows shows it as one
// that does). Closing the splash hides the text window with it.
#include "misafira/shell/SplashUResim.h"
#include "platform/ui/Forms.h"

#include <QImage>
#include <QPointer>
#include <QRect>

#include <functional>

class TImage;

class TSplashF : public TForm {
  Q_OBJECT
public:
  explicit TSplashF(TComponent *AOwner = nullptr);
  ~TSplashF() override;
  QString ClassName() const override { return QStringLiteral("TSplashF"); }

  TImage *Image1 = nullptr;

  void FormCreate(TObject *Sender);
  void FormShow(TObject *Sender);
  void FormDestroy(TObject *Sender);

  // The picture with its colours multiplied by its alpha (what the window draws).
  const QImage &Premultiplied() const { return FPremultiplied; }
  // The window has been painted since it was created.
  bool Painted() const { return FPainted; }
  // The text window (nullptr before the show and after the destroy; with a band made
  // elsewhere, until the event loop's next pass after the first paint).
  QWidget *TextWindow() const { return FTextWindow; }
  // The program's own picture: 750 x 637, transparent outside the rounded card.
  static QImage SplashResmi();
  // The picture as the window draws it (premultiplied, then through AlfaCarp), prepared
  // by the build as a resource and read where the program's data holds it (transparent
  // when the resource is missing).
  static QImage HazirResim();
  // Straight alpha to premultiplied through the table t[i][j] = i * j div 255.
  static QImage AlfaCarp(const QImage &AImage);
  // The two text lines on a transparent picture of ASize: name and version, each centred,
  // drawn in black 2 pixels to the right and below, then in white (the text window draws
  // the same at its paints).
  static QImage YaziResmi(const QSize &ASize, const QString &AName, const QString &AVersion);
  // The band of YaziResmi that holds ink (Alan, in the picture's coordinates) and that part
  // of it (Resim): outside the band YaziResmi is transparent. Text drawn on a picture, so
  // it may be made on any thread once the application exists.
  using TYazi = SplashResim::TYazi;
  static TYazi YaziBandi(const QSize &ASize, const QString &AName, const QString &AVersion);
  // The band the build drew with the program's name and version (a resource, read in
  // place), when this process would draw the same band now (SplashResim::YaziKimligi);
  // an empty band otherwise. Reads the font configuration: called once it is loaded.
  static TYazi HazirYazi();
  // The band made elsewhere (the start gives the build's band, or the one its font thread
  // draws beside the splash): the text window takes it from here after the first paint;
  // without it, or when it gives an empty picture, the splash makes it itself.
  std::function<TYazi()> YaziKaynagi;

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  // The text window leaves the screen with the picture.
  void hideEvent(QHideEvent *AEvent) override;

private:
  void YaziPenceresiniGoster();
  QImage FPremultiplied;
  QPointer<QWidget> FTextWindow;
  bool FPainted = false;
  // The text window comes after the first paint.
  bool FYaziBekliyor = false;
};

extern TSplashF *SplashF;
