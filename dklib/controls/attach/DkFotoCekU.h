#pragma once
// TDkFotoCekF: takes a picture from a web camera ("Fotoğraf Çek"). The video input devices
// are listed in the combo "Sistemde Yüklü Cihazlar" and the menu "Devices"; the first one
// is previewed from the start, choosing another restarts the preview on it. "Fotoğraf
// Çek" copies the current frame into the picture "Fotoğraf" and enables "Aktar", which
// writes it as "WebCam.jpg" (JPEG quality 30) into the per-user temporary folder and
// closes with mrOk. Without a device both buttons do nothing; "Aktar" needs the general
// component too. Esc closes.
//
// The frames come from a camera source (TDkCameraSource, dklib/controls/DkQtModulIntf.h): Qt
// Multimedia's cameras through the Qt module, or what a factory set with
// SetCameraSourceFactory makes (the tests' frames).
#include "dklib/controls/DkQtModulIntf.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Component.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

class QMenu;
class QMenuBar;
class QTimer;
class TButton;
class TComboBox;
class TDKFormHeader;
class TDkGenelCmp;
class TGroupBox;
class TImage;
class TLabel;

using TDkCameraSourceFactory = std::function<std::unique_ptr<TDkCameraSource>()>;
// Replaces the cameras of the system by the factory's source (an empty one puts them back).
void SetCameraSourceFactory(TDkCameraSourceFactory AFactory);

class TDkFotoCekF : public TForm {
  Q_OBJECT
public:
  explicit TDkFotoCekF(TComponent *AOwner = nullptr);
  ~TDkFotoCekF() override;
  QString ClassName() const override { return QStringLiteral("TDkFotoCekF"); }

  TDkGenelCmp *FDkGenelCmp = nullptr;

  TDKFormHeader *DKFormHeader1;
  QMenuBar *MainMenu1;
  QMenu *Devices;
  TLabel *LabelCihaz;
  TComboBox *CihazCombo;
  TGroupBox *GroupKamera;
  TImage *VideoWindow;
  TGroupBox *GroupFoto;
  TImage *Image1;
  TButton *BtnFotoCek;
  TButton *BtnAktar;
  TButton *BtnKapat;

  // The devices found when the form was made.
  int DeviceCount() const { return FDeviceNames.size(); }
  // Starts the preview on the device (errors ignored).
  void SelectDevice(int AIndex);
  void FotoCek();
  void Aktar();
  // The file "Aktar" writes.
  QString WebCamFile() const;

protected:
  void DoShow() override;
  void DoClose(TCloseAction &Action) override;

private:
  void ShowFrame();
  std::unique_ptr<TDkCameraSource> FSource;
  QStringList FDeviceNames;
  QTimer *FPreviewTimer;
};

// The camera form while it is shown (nullptr otherwise).
extern TDkFotoCekF *DkFotoCekF;
