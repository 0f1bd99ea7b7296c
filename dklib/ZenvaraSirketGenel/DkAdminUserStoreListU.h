#pragma once
// TK_AdminUserStoreListF ("Dolmatek Admin Ayarları"): the settings of one administrator
// settings store in a grid ("Store Listesi"), their values edited in a pop-up by type;
// "Tamam" writes the values into the bound variables and saves the store, "İptal" leaves
// everything, "Varsayılan Değerleri Yükle" deletes the store's file.
#include "platform/ui/Forms.h"

#include <QChar>

class QWidget;
class TADMemTable;
class TButton;
class TDataSet;
class TDataSource;
class TDBGrid;
class TDkAdminUser;
class TEdit;
class TGroupBox;
class TMemo;
class TPanel;
class TRadioButton;

class TK_AdminUserStoreListF : public TForm {
  Q_OBJECT
public:
  explicit TK_AdminUserStoreListF(TDkAdminUser *AStore);
  ~TK_AdminUserStoreListF() override;
  QString ClassName() const override { return QStringLiteral("TK_AdminUserStoreListF"); }

  TGroupBox *GroupStore = nullptr; // "Store Listesi"
  TADMemTable *Store_T = nullptr;  // NAME, ACIKLAMA, VALUE, VARTYPE and VARTYPE_STR
  TDataSource *Store_S = nullptr;
  TDBGrid *DBGrid1 = nullptr;      // "ADI", "AÇIKLAMA", "DEĞERİ", "VAR TYPE"
  TPanel *PanelButon = nullptr;
  TButton *btnTamam = nullptr, *btnIptal = nullptr, *btnVarsayilan = nullptr;
  // The value pop-up: a memo for texts, two choices for Booleans, a number edit.
  TPanel *PanelDeger = nullptr;
  TMemo *MemoDeger = nullptr;
  TButton *btnMemoTamam = nullptr;
  TRadioButton *RadioTrue = nullptr, *RadioFalse = nullptr;
  TEdit *EditSayi = nullptr;
  TButton *btnSayiTamam = nullptr;

  TDkAdminUser *Store() const { return FStore; }

  // Opens the value pop-up for the current row; AKey is the key that opened it (none: 0).
  void DegerDuzenle(QChar AKey = QChar());
  void TamamClick();
  void VarsayilanClick();

private:
  void Doldur();
  void DegerYaz(const QString &AValue);
  void PopupKapat();
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;
  TDkAdminUser *FStore;
  int FPopupTipi = -1;
};
