#pragma once
// TDkScanner: scans one page into a JPEG file through SANE, which is loaded when a scan
// starts (LibraryName). The scanner source is SourceName, a SANE device name; while it is
// empty the source selection dialog ("Tarayıcı Seçimi", "Tamam", "Vazgeç") lists the
// devices, and the one chosen is kept. A scan runs with the device's own settings.
//
// Each page arrives as a picture: it is encoded as JPEG (default quality), written to
// FileName unless that file exists already (the caller deletes it first), and with an
// existing TempDir also written there as "<hour>.<minute>.<second>_<day>.<month>.<year>.jpg"
// (the time taken again until the name is free); then OnAfterScanner runs. One page per
// scan. Files are written whole or not at all.
//
// HataKodu after Execute: 0 none, 1 no source chosen (or it could not be opened), 2 the
// scanning library could not be loaded or started.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

// A page: the scanner, the page's index, whether scanning stops (in/out), the JPEG.
using TDkAfterScannerEvent =
    std::function<void(TObject *Sender, int AImageIndex, bool &ACancel, const QByteArray &AJpeg)>;

class TDkScanner : public TComponent {
public:
  // Translates the texts of the selection dialog through gDkGenelCmp when there is one.
  explicit TDkScanner(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkScanner"); }

  QString TempDir;
  TDkAfterScannerEvent OnAfterScanner;
  QString FileName;
  int HataKodu = 0;
  QString SourceName;
  QString LibraryName = QStringLiteral("libsane.so.1");

  // Scans one page into AFileName; true when a page arrived.
  bool Execute(const QString &AFileName);

  // The texts of the selection dialog.
  QString SelectTitle, SelectOk, SelectCancel;
  // The selection dialog over the devices ("name" lines with their descriptions); the
  // chosen device's name, empty when cancelled or there is none.
  QString SelectSource(const QStringList &ANames, const QStringList &ADescriptions);

  // What happens to an arrived page (the acquire step).
  void PageArrived(const QImage &APage, int AImageIndex, bool &ACancel);

private:
  bool FScanDone = false;
};
