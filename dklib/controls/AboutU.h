#pragma once
// TAboutF: the program's about form, shown by TDKAbout: the program's name and version,
// the warning panel, the maker's logo and contact block, the label "Yazılım Ekibi" with
// the credits memo and the credits panel (both hidden), and "Tamam" (Enter and Esc close
// the form).
//
// The credits display (the label starting and stopping the lines one by one) and the
// opening of the web and e-mail addresses are not part of the form yet: the label and the
// addresses are plain texts.
#include "platform/ui/Forms.h"

class TButton;
class TImage;
class TLabel;
class TMemo;
class TPanel;

class TAboutF : public TForm {
  Q_OBJECT
public:
  explicit TAboutF(TComponent *AOwner = nullptr);
  ~TAboutF() override;
  QString ClassName() const override { return QStringLiteral("TAboutF"); }

  TImage *ImageLogo = nullptr;
  TLabel *LabelProgram = nullptr;
  TLabel *LabelVersion = nullptr;
  TPanel *PanelUyari = nullptr;
  TLabel *LabelFirma = nullptr;
  TLabel *LabelWeb = nullptr;
  TLabel *LabelEPosta = nullptr;
  TLabel *LabelEkip = nullptr;
  TMemo *MemoEkip = nullptr;
  TPanel *PanelEkip = nullptr;
  TButton *BtnTamam = nullptr;
};
