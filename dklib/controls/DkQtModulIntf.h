#pragma once
// The Qt parts that the program's start does not need live in a module of their own
// (DkQtModul.so, dklib/controls/qtmodul/): the PDF view of the attachments (Qt PDF), the
// web camera and the notices' sounds (Qt Multimedia) and the print preview and the printer
// list (Qt Print Support). A program links none of them; DkQtModul() loads the module on its first call,
// from the program's folder or else from the build folder, so that these libraries are
// loaded only when one of the parts is used. The module links Qt only: it sees nothing of
// the library but this header.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPdfDocument;
class QPdfView;
class QUrl;
class QWidget;

// Where the camera form's frames come from.
class TDkCameraSource {
public:
  virtual ~TDkCameraSource() = default;
  // The friendly names of the video input devices.
  virtual QStringList Devices() const = 0;
  // Starts the preview on a device (stopping the one before); errors raise.
  virtual void Select(int AIndex) = 0;
  virtual void Stop() = 0;
  // The latest frame (null before the first one).
  virtual QImage CurrentFrame() const = 0;
};

// A PDF view: a widget that shows one document, fitted to the view, a page at a time.
class IDkPdfView {
public:
  virtual ~IDkPdfView() = default;
  // The view itself (its parent owns it, and this object with it).
  virtual QWidget *Widget() = 0;
  virtual QPdfView *View() = 0;
  virtual QPdfDocument *Document() = 0;
  // Shows the file (an unreadable one leaves the view empty).
  virtual void Load(const QString &AFileName) = 0;
};

class IDkQtModul {
public:
  virtual ~IDkQtModul() = default;
  // A PDF view in AParent.
  virtual IDkPdfView *NewPdfView(QWidget *AParent) = 0;
  // The video input devices of the system.
  virtual std::unique_ptr<TDkCameraSource> NewCameraSource() = 0;
  // The modal print preview (named AObjectName, captioned ATitle) of the pages APaint
  // draws on the printer; the dialog's result.
  virtual int PrintPreview(QWidget *AParent, const QString &AObjectName, const QString &ATitle,
                           const std::function<void(QPagedPaintDevice &)> &APaint) = 0;
  // Plays a WAVE sound (a local file or a qrc: address) in the background, without
  // waiting; nothing is heard without an audio device.
  virtual void PlaySound(const QUrl &ASource) = 0;
  // The installed printers, and the name of the default one (empty when there is none).
  virtual QStringList PrinterNames() = 0;
  virtual QString DefaultPrinterName() = 0;
  // Prints APageCount pages on the printer of that name (empty: the default one): page i
  // has the size APageSizeMm(i) (a custom size goes with the job as such) and ADraw draws
  // it on the painter at the pixels per millimetre given. The copies are made in the job
  // itself, one after the other. Empty on success, else the failure's text.
  virtual QString PrintPages(const QString &APrinterName, int ACopies, int APageCount,
                             const std::function<QSizeF(int)> &APageSizeMm,
                             const std::function<void(QPainter *, int, double)> &ADraw) = 0;
};

#define IDkQtModul_iid "com.dolmatek.dklib.IDkQtModul/3"
Q_DECLARE_INTERFACE(IDkQtModul, IDkQtModul_iid)

// The module, loaded on the first call; nullptr when it cannot be loaded (DkQtModulHatasi
// then tells why). Only the GUI thread calls it.
IDkQtModul *DkQtModul();
QString DkQtModulHatasi();
// The module or an exception with the reason (for a part the user asked for).
IDkQtModul &DkQtModulGerekli();
