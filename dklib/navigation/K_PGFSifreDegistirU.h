#pragma once
// TK_PGFSifreDegistirF: the password change of the project-form service ("Şifre
// Değiştirme"). "Tamam" checks the old password against the one given at sign-in and the
// two new ones against each other, then stores the new password's digest in USERPWD of the
// signed-in user's PERSONEL row on the service's company connection; a failure shows its
// text and leaves the form open.
#include "platform/ui/Forms.h"

class TAction;
class TActionList;
class TButton;
class TDKFormHeader;
class TDkProjeGenelForm;
class TEdit;

class TK_PGFSifreDegistirF : public TForm {
  Q_OBJECT
public:
  explicit TK_PGFSifreDegistirF(TComponent *AOwner = nullptr);
  ~TK_PGFSifreDegistirF() override;
  QString ClassName() const override { return QStringLiteral("TK_PGFSifreDegistirF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TEdit *EditEski = nullptr;
  TEdit *EditYeni1 = nullptr;
  TEdit *EditYeni2 = nullptr;
  TButton *Button1 = nullptr;
  TButton *Button2 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;
  TDkProjeGenelForm *DkPGF = nullptr;

private:
  void TamamClick();
  void Kaydet(const QString &ASifre);
};
