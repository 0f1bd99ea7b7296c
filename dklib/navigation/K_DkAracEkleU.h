#pragma once
// TK_DkAracEkleF: the add/edit dialog of the tools menu ("Menü Ekle/Düzenle"): program name,
// program path (its button chooses a file) and shortcut. "Tamam" refuses an empty name;
// in add mode it appends a user item.
#include "platform/ui/Forms.h"

#include <functional>

class TButton;
class TComboBox;
class TDKFormHeader;
class TDkAraclar;
class TEdit;
class TLabel;
class TsComboEdit;

class TK_DkAracEkleF : public TForm {
  Q_OBJECT
public:
  explicit TK_DkAracEkleF(TComponent *AOwner = nullptr);
  ~TK_DkAracEkleF() override;
  QString ClassName() const override { return QStringLiteral("TK_DkAracEkleF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TLabel *Label1 = nullptr;
  TEdit *EditAdi = nullptr;
  TLabel *Label2 = nullptr;
  TsComboEdit *EditYol = nullptr;
  TLabel *Label3 = nullptr;
  TComboBox *ComboKisayol = nullptr;
  TButton *BtnTamam = nullptr;
  TButton *BtnIptal = nullptr;

  // Prepares the dialog: add mode, or the item at AListIndex of the editor's list (fixed
  // items first) with its list text ADisplay.
  void Hazirla(TDkAraclar *AAraclar, bool AEkle, int AListIndex, const QString &ADisplay);
  // The file chooser (empty: the file dialog); returns the chosen path or "".
  std::function<QString(QWidget *AParent)> DosyaSec;

private:
  void EditYolButtonClick();
  void BtnTamamClick();
  QString Tr(const QString &AText) const;
  TDkAraclar *FAraclar = nullptr;
  bool FEkle = true;
  int FIndex = -1;
};
